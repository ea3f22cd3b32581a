/*
 * Carries text, paths and errors between the program, which keeps UTF-8 and errno-style codes, and
 * Windows, which takes UTF-16 and has its own error numbers. WidePath and WriteConsoleText both
 * convert through Utf16 first, and LastErrorCode passes the thread's last error through ErrorCode.
 * Nothing is kept between calls.
 */
#include "platform/windows_support.h"

#include <algorithm>
#include <cerrno>

#include "text/error.h"

namespace zestawnica {

std::wstring Utf16(std::string_view utf8) {
  // MultiByteToWideChar fails on a length of 0, so empty text returns before it.
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  // The first call only counts: given a length, it adds no terminating null, so wide holds just
  // the text.
  std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return std::string();
  const int size = static_cast<int>(utf16.size());
  // Sized and then filled as in Utf16; for CP_UTF8 the last two arguments must be null.
  std::string narrow(
      static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
  return narrow;
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Utf16(path);
  if (wide.starts_with(L"\\\\?\\")) return wide;
  // A relative name counts from the working folder: the length that
  // counts is the full path's. The prefix turns off the system's own
  // reading of the path ("/", ".", ".."), so the full path is also what
  // takes it.
  const std::wstring full = FilledText(
      [&wide](wchar_t* buffer, DWORD size) { return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr); });
  // A folder's own path must leave room for the 12 characters of a name
  // in it: the shorter limit counts.
  constexpr size_t kShortEnough = MAX_PATH - 12;
  // The limit is 260 - 12 = 248: a full path of 247 characters goes back as it was given, one of
  // 248 gets the prefix. An empty full counts as short too.
  if (full.size() < kShortEnough || full.starts_with(L"\\\\.\\")) return wide;
  // The two leading backslashes are dropped, so \\server\share\a becomes \\?\UNC\server\share\a.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

bool WriteConsoleText(HANDLE console, std::string_view utf8) {
  const std::wstring text = Utf16(utf8);
  // Counts UTF-16 units: 20000 go out as 8192, 8192 and 3616 if each call takes all it is given.
  for (size_t at = 0; at < text.size();) {
    DWORD written = 0;
    // Large writes fail on older consoles.
    const DWORD most = static_cast<DWORD>(std::min<size_t>(text.size() - at, 8192));
    // A call that succeeds but writes nothing also ends the loop, which would otherwise never
    // advance.
    if (!::WriteConsoleW(console, text.data() + at, most, &written, nullptr) || written == 0) return false;
    at += written;
  }
  return true;
}

int ErrorCode(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return kFileInUse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:  // what Wine tells of a reader gone
      return EPIPE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return ENXIO;
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
      return EIO;
    case ERROR_BUSY:
      return EBUSY;
    default:
      // An error not listed keeps its number, offset by kWindowsError.
      return kWindowsError + static_cast<int>(error);
  }
}

// Call it straight after the failed call, before another one replaces the thread's last error.
int LastErrorCode() { return ErrorCode(::GetLastError()); }

}  // namespace zestawnica
