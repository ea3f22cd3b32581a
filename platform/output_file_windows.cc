#include "platform/output_file.h"

#include <io.h>

#include <cerrno>
#include <cwctype>
#include <cstring>
#include <vector>

#include "platform/windows_support.h"
#include "text/error.h"

namespace zestawnica {

namespace {

// Why the console's name takes no report where the program has no console.
constexpr char kNoConsoleRefusal[] = "program nie ma okna konsoli, w którym mógłby to wypisać";

// The longest name a folder entry may have, in UTF-16 units.
constexpr size_t kLongestName = 255;
// What the temporary file's name adds to the report's: a dot and six
// letters.
constexpr size_t kTempSuffixSize = 7;

FileHandle FileOf(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// The identity of the file open as handle; none for a console or a pipe,
// which have none.
FileIdentity IdentityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) return {};
  return FileIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Whether the system tells handle's file by an id of its own: a file has
// one, a disk or a volume none. Wine cannot tell the identity of a handle
// made from a Unix descriptor (a shell's redirection) but tells its id.
bool HasFileId(HANDLE handle) {
  FILE_ID_INFO id;
  if (!::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) return false;
  for (const BYTE byte : id.FileId.Identifier) {
    if (byte != 0) return true;
  }
  return false;
}

// Whether path names a device itself rather than a file on it: "\\.\C:",
// "\\.\PhysicalDrive0", "\\?\Volume{...}", "\\?\GLOBALROOT\...".
bool NamesDevice(const std::wstring& path) {
  if (!path.starts_with(L"\\\\.\\") && !path.starts_with(L"\\\\?\\")) return false;
  const std::wstring rest = path.substr(4);
  return rest.find(L'\\') == std::wstring::npos || rest.starts_with(L"GLOBALROOT\\");
}

// The last name of path, without its extension and trailing blanks, in
// capitals: how the system tells a reserved name in any folder.
std::wstring ReservedStem(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/:");
  std::wstring stem = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
  stem = stem.substr(0, stem.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem) c = static_cast<wchar_t>(::towupper(c));
  return stem;
}

// Whether path names a device, or may: one under "\\.\", or one of the
// names that are devices in every folder ("CON", "nul.txt", "COM1").
bool MayNameDevice(const std::wstring& path) {
  if (path.starts_with(L"\\\\.\\")) return true;
  const std::wstring stem = ReservedStem(path);
  if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL" || stem == L"CONIN$" ||
      stem == L"CONOUT$") {
    return true;
  }
  return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
         stem[3] <= L'9';
}

// Marks the file open as handle (with DELETE access) to be removed when
// its last handle closes, or no longer.
bool MarkForRemoval(HANDLE handle, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The path the system reached for handle, links followed, in the "\\?\"
// form that takes any length; empty where it cannot tell.
std::wstring ReachedPath(HANDLE handle) {
  return FilledText([handle](wchar_t* path, DWORD size) {
    return ::GetFinalPathNameByHandleW(handle, path, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
}

// Removes the file at path when it is still the empty file of identity,
// which a report created for itself.
void RemoveIfStillEmpty(const std::wstring& path, const FileIdentity& identity) {
  const OwnedHandle file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info)) return;
  if (IdentityOf(file.get()) == identity && info.nFileSizeHigh == 0 && info.nFileSizeLow == 0) {
    MarkForRemoval(file.get(), true);
  }
}

// Renames the file open as handle (with DELETE access) to path, over a
// file there: through the handle, so that no program can open the file by
// its name in between and make the rename fail.
bool RenameOpenFile(HANDLE handle, const std::wstring& path) {
  // The name follows the structure, its ending zero in the room the
  // structure keeps for its first character.
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + path.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
  std::memcpy(rename->FileName, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  return ::SetFileInformationByHandle(handle, FileRenameInfo, rename, static_cast<DWORD>(buffer.size())) != 0;
}

// Whether another program holds the file at path open and lets no one
// remove it, which makes a rename over it fail as access denied.
bool HeldAgainstRemoval(const std::wstring& path) {
  const OwnedHandle file(::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  return !file.valid() && ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// Six letters that no other run is likely to pick at once.
std::wstring RandomLetters(int attempt) {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  uint64_t random = (static_cast<uint64_t>(now.QuadPart) ^ (uint64_t{::GetCurrentProcessId()} << 32)) *
                        0x9E3779B97F4A7C15u +
                    static_cast<uint64_t>(attempt);
  constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring letters;
  for (size_t i = 1; i < kTempSuffixSize; ++i, random /= kLetters.size()) letters += kLetters[random % kLetters.size()];
  return letters;
}

}  // namespace

int WriteToFile(FileHandle file, const char* data, size_t size, size_t* written) {
  DWORD mode;
  if (::GetConsoleMode(HandleOf(file), &mode)) {
    // Its characters, whatever the console's code page; the bytes of a
    // console's own code page would show other letters in another.
    if (!WriteConsoleText(HandleOf(file), std::string_view(data, size))) return LastErrorCode();
    *written = size;
    return 0;
  }
  DWORD done = 0;
  if (!::WriteFile(HandleOf(file), data, OneCallSize(size), &done, nullptr)) return LastErrorCode();
  *written = done;
  return 0;
}

namespace {

// Removes a file that a library opens by its name. While the library has
// it open it shares no removal: one packing a workbook closes it within
// moments, which are waited for, ten seconds at the most (the program is
// ending meanwhile, and a hold keeps it from putting anything in place).
void RemoveLibraryFile(const std::wstring& name) {
  constexpr int kTries = 1000;
  constexpr DWORD kPauseMilliseconds = 10;
  for (int tried = 0; tried < kTries; ++tried) {
    if (::DeleteFileW(name.c_str()) || ::GetLastError() != ERROR_SHARING_VIOLATION) return;
    ::Sleep(kPauseMilliseconds);
  }
}

}  // namespace

void RemoveLeftovers(const Leftovers& leftovers) {
  // A report's temporary file is marked for removal as long as it is
  // unfinished: the system removes it as the program ends. One that a
  // library opens by its name cannot be marked while it does: it goes by
  // its name.
  if (leftovers.temporary_name[0] != '\0') RemoveLibraryFile(WidePath(leftovers.temporary_name));
  if (leftovers.created_name[0] != '\0') RemoveIfStillEmpty(Utf16(leftovers.created_name), leftovers.identity);
}

bool OutputFile::Reach(const std::string& path) {
  Discard();
  const std::wstring wide = WidePath(path);
  if (MayNameDevice(wide)) {
    // Opened once, to write: a console takes no open that asks for no
    // access, and each open of a pipe takes one of its instances. A
    // console tells that it is one (GetConsoleMode) only to a handle that
    // may read it too; a pipe that only takes bytes refuses reading.
    // "CON" opens to read or to write, never both: its screen is
    // "CONOUT$".
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const std::wstring name = ReservedStem(wide) == L"CON" ? L"CONOUT$" : wide;
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
      file = ::CreateFileW(name.c_str(), GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    // "CON" of a program that has no console.
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_INVALID_HANDLE) {
      throw InOutError::Refused(kNoConsoleRefusal);
    }
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
      throw InOutError::FromErrno(LastErrorCode());
    }
    const DWORD type = file == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : ::GetFileType(file);
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
      // A console, NUL, a serial port or a pipe ("CON", "NUL", "COM1",
      // "\\.\pipe\..."): written in place, as a character device is.
      StartInPlace(FileOf(file), true);
      return false;
    }
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    if (NamesDevice(wide)) throw InOutError::Refused(kBlockDeviceRefusal);
  }
  // Looked up asking for no access, so that a file another program holds
  // open is found all the same, and told below.
  const OwnedHandle found(::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!found.valid()) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) throw InOutError::FromErrno(ErrorCode(error));
    path_ = path;
    existed_ = false;
    return true;
  }
  if (NamesDevice(wide)) throw InOutError::Refused(kBlockDeviceRefusal);
  if (::GetFileType(found.get()) != FILE_TYPE_DISK) throw InOutError::FromErrno(ENODEV);
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(found.get(), &info)) throw InOutError::FromErrno(LastErrorCode());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw InOutError::FromErrno(EISDIR);
  path_ = path;
  existed_ = true;
  return true;
}

void OutputFile::StartInPlace(FileHandle file, bool owned) {
  const HANDLE handle = HandleOf(file);
  file_ = file;
  owned_ = owned;
  identity_ = IdentityOf(handle);
  DWORD mode;
  to_terminal_ = ::GetConsoleMode(handle, &mode) != 0;
}

void OutputFile::OpenDescriptor(int descriptor) {
  Discard();
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) throw InOutError::FromErrno(EBADF);
  if (::GetFileType(handle) == FILE_TYPE_DISK && IdentityOf(handle) == FileIdentity{} && !HasFileId(handle)) {
    throw InOutError::Refused(kBlockDeviceRefusal);
  }
  StartInPlace(FileOf(handle), false);
}

void OutputFile::OpenReplacing() {
  const std::wstring wide = WidePath(path_);
  // Opened to write, as any program would, sharing it with readers only,
  // and to remove, as putting the report in its place does: a file that
  // another program holds open (a spreadsheet keeps its file so), even one
  // that only reads it but lets no one remove it, or that is read-only, is
  // told now, before the run. Nothing is cut short: the report replaces
  // the file only once complete. A name that was free is taken
  // exclusively, so that the file a failed run removes again is only ever
  // one this run created.
  constexpr DWORD kAccess = GENERIC_WRITE | DELETE;
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  OwnedHandle target(existed_ ? INVALID_HANDLE_VALUE
                              : ::CreateFileW(wide.c_str(), kAccess, kShare, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
  bool created = target.valid();
  if (!created && !existed_ && ::GetLastError() != ERROR_FILE_EXISTS) throw InOutError::FromErrno(LastErrorCode());
  if (!created) {
    target.Reset(::CreateFileW(wide.c_str(), kAccess, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  }
  if (!target.valid()) throw InOutError::FromErrno(LastErrorCode());
  identity_ = IdentityOf(target.get());
  LARGE_INTEGER size{};
  if (!identity_.known() || !::GetFileSizeEx(target.get(), &size)) {
    // A file the system tells no identity of fails as an I/O error; one
    // this run created goes again as it closes.
    const int err = identity_.known() ? LastErrorCode() : EIO;
    if (created) MarkForRemoval(target.get(), true);
    identity_ = {};
    throw InOutError::FromErrno(err);
  }
  // The name the system reached, so that the temporary file and the
  // replacement land beside the very file opened.
  std::wstring reached = ReachedPath(target.get());
  if (reached.empty()) reached = wide;
  target.Reset(INVALID_HANDLE_VALUE);
  name_ = Utf8(reached);
  replaces_ = true;
  created_ = created && size.QuadPart == 0;

  // The temporary file: no other program may open it, and it is marked for
  // removal until put in place, so that the system removes it however the
  // program ends.
  const size_t slash = reached.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : reached.substr(0, slash + 1);
  const std::wstring stem = reached.substr(folder.size(), kLongestName - kTempSuffixSize) + L".";
  HANDLE temporary = INVALID_HANDLE_VALUE;
  for (int tries = 0; temporary == INVALID_HANDLE_VALUE && tries < 100; ++tries) {
    const std::wstring temporary_path = folder + stem + RandomLetters(tries);
    temporary = ::CreateFileW(temporary_path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (temporary != INVALID_HANDLE_VALUE) temporary_name_ = Utf8(temporary_path);
    if (temporary == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (temporary != INVALID_HANDLE_VALUE) {
    file_ = FileOf(temporary);
    owned_ = true;
  }
  if (temporary == INVALID_HANDLE_VALUE || !MarkForRemoval(temporary, true)) {
    const int err = LastErrorCode();
    Discard();
    throw InOutError::FromErrno(err);
  }
  if (created_ && name_.size() <= kLongestLeftoverName) {
    std::memcpy(leftovers_.created_name, name_.data(), name_.size());
    leftovers_.created_name[name_.size()] = '\0';
  }
  leftovers_.identity = identity_;
}

int OutputFile::Finish() {
  if (replaces()) {
    // Kept open: closed now, the file marked for removal would go.
    if (!::FlushFileBuffers(HandleOf(file_))) return LastErrorCode();
    finished_temporary_ = file_;
    file_ = kNoFile;
    owned_ = false;
    return 0;
  }
  const FileHandle file = file_;
  const bool owned = owned_;
  file_ = kNoFile;
  owned_ = false;
  if (owned && !::CloseHandle(HandleOf(file))) return LastErrorCode();
  return 0;
}

int OutputFile::Replace() {
  const HANDLE temporary = HandleOf(finished_temporary_);
  if (!MarkForRemoval(temporary, false)) return LastErrorCode();
  // The system's call that would hand the earlier report's permissions on
  // (ReplaceFileW) takes names only, and Wine's leaves files of its own
  // behind when it fails: the new report takes the folder's permissions,
  // as any new file there does.
  const std::wstring name = WidePath(name_);
  if (!RenameOpenFile(temporary, name)) {
    const DWORD error = ::GetLastError();
    const int err = error == ERROR_ACCESS_DENIED && HeldAgainstRemoval(name) ? kFileInUse : ErrorCode(error);
    MarkForRemoval(temporary, true);
    return err;
  }
  // Flushed once renamed: the new name reaches the disk before the call
  // returns, as the data did.
  ::FlushFileBuffers(temporary);
  ::CloseHandle(temporary);
  finished_temporary_ = kNoFile;
  temporary_name_.clear();
  created_ = false;
  return 0;
}

void OutputFile::RemoveUnfinished() {
  if (!replaces_) return;
  // Closed, a temporary file marked for removal goes; one not marked (the
  // mark failed, or was taken off to put the file in place) is removed by
  // its name.
  if (finished_temporary_ != kNoFile) {
    ::CloseHandle(HandleOf(finished_temporary_));
    finished_temporary_ = kNoFile;
  } else if (file_ != kNoFile && owned_) {
    ::CloseHandle(HandleOf(file_));
    file_ = kNoFile;
    owned_ = false;
  }
  if (!temporary_name_.empty()) ::DeleteFileW(WidePath(temporary_name_).c_str());
  if (created_) RemoveIfStillEmpty(WidePath(name_), identity_);
  temporary_name_.clear();
  created_ = false;
}

void OutputFile::Discard() {
  RemoveUnfinished();
  if (file_ != kNoFile && owned_) ::CloseHandle(HandleOf(file_));
  Forget();
}

}  // namespace zestawnica
