#include "platform/temporary_files.h"

#include <cerrno>
#include <cstring>

#include "platform/windows_support.h"

namespace zestawnica {

namespace {

// Makes a new file of a name no other file has in folder, for access,
// its name set in *path. Returns the handle, or INVALID_HANDLE_VALUE with
// the error left in GetLastError().
HANDLE CreateNewFile(const std::string& folder, DWORD access, DWORD flags, std::string* path) {
  static LONG made = 0;
  const std::string stem = (folder.empty() ? std::string(".") : folder) + "\\zestawnica-" +
                           std::to_string(::GetCurrentProcessId()) + "-";
  for (;;) {
    *path = stem + std::to_string(::InterlockedIncrement(&made)) + ".tmp";
    // Shared whole: the library opens it again by its name.
    const HANDLE file = ::CreateFileW(WidePath(*path).c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | flags, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
}

// The path of a file or folder by its short (8.3) names, where the system
// keeps them and they are plain ASCII; else the path as given.
std::wstring AsciiPath(const std::wstring& path) {
  const std::wstring short_path =
      FilledText([&path](wchar_t* buffer, DWORD size) { return ::GetShortPathNameW(path.c_str(), buffer, size); });
  if (short_path.empty()) return path;
  for (const wchar_t c : short_path) {
    if (c >= 0x80) return path;
  }
  return short_path;
}

}  // namespace

std::string TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return ".";
  std::wstring path(folder, length);
  // "C:\Users\Name\Temp\" names its folder without the last "\", but "C:\"
  // keeps it.
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  // The library that writes workbooks opens its files in the ANSI code
  // page, where a user's name with letters outside it would be lost.
  return Utf8(AsciiPath(path));
}

int CheckCanCreateFiles(const std::string& folder) {
  // The C library's access() never reads the folder's permissions: a file
  // made and dropped at once tells.
  std::string path;
  const HANDLE file = CreateNewFile(folder, GENERIC_WRITE, FILE_FLAG_DELETE_ON_CLOSE, &path);
  if (file == INVALID_HANDLE_VALUE) return LastErrorCode();
  ::CloseHandle(file);
  return 0;
}

int FreeBytesIn(const std::string& folder, uint64_t* bytes) {
  ULARGE_INTEGER free_to_user;
  std::wstring path = WidePath(folder);
  if (!path.empty() && path.back() != L'\\') path += L'\\';
  if (!::GetDiskFreeSpaceExW(path.c_str(), &free_to_user, nullptr, nullptr)) return LastErrorCode();
  *bytes = free_to_user.QuadPart;
  return 0;
}

TemporaryFile::TemporaryFile() : handle_(reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {}

TemporaryFile::~TemporaryFile() {
  if (HandleOf(handle_) == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(HandleOf(handle_));
  ::DeleteFileW(WidePath(name_).c_str());
}

int TemporaryFile::Create() {
  // Not deleted on closing: the library could not open it again. Until it
  // is done, an interruption removes the file by its name, once the
  // library has closed it where it has it open to pack the workbook (it
  // opens files sharing no removal).
  const HANDLE file = CreateNewFile(TemporaryFolder(), GENERIC_READ, 0, &name_);
  if (file == INVALID_HANDLE_VALUE) return LastErrorCode();
  handle_ = reinterpret_cast<intptr_t>(file);
  if (name_.size() <= kLongestLeftoverName) std::memcpy(leftovers_.temporary_name, name_.c_str(), name_.size() + 1);
  return 0;
}

void TemporaryFile::MarkWritten() {
  // Opened again to go as it closes, which the library's open would not
  // have shared while it wrote. Where that fails, the file goes by its
  // name with this object.
  const HANDLE removable = ::ReOpenFile(HandleOf(handle_), GENERIC_READ | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        FILE_FLAG_DELETE_ON_CLOSE);
  if (removable == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(HandleOf(handle_));
  handle_ = reinterpret_cast<intptr_t>(removable);
}

int TemporaryFile::ReadAt(uint64_t offset, char* bytes, size_t size, size_t* got) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  if (!::ReadFile(HandleOf(handle_), bytes, OneCallSize(size), &read, &at)) {
    if (::GetLastError() != ERROR_HANDLE_EOF) return LastErrorCode();
    read = 0;
  }
  *got = read;
  return 0;
}

}  // namespace zestawnica
