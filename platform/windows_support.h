// What the Win32 side of every seam shares: texts in UTF-16 for the wide
// calls, paths past the old limit of 260 characters, and Windows' errors
// told as the core tells a system's errors (text/error.h).
#ifndef ZESTAWNICA_PLATFORM_WINDOWS_SUPPORT_H_
#define ZESTAWNICA_PLATFORM_WINDOWS_SUPPORT_H_

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zestawnica {

// utf8 in UTF-16; bytes that are no UTF-8 become U+FFFD.
std::wstring Utf16(std::string_view utf8);
// utf16 in UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

// The UTF-8 path in the form the wide calls take: as it is while its full
// path (from the working folder) is short; a longer one made absolute,
// with the "\\?\" prefix that lifts the limit.
std::wstring WidePath(const std::string& path);

// Writes utf8, whole characters, to console as its characters
// (WriteConsoleW), whatever the console's code page: false where it fails,
// the error left in GetLastError().
bool WriteConsoleText(HANDLE console, std::string_view utf8);

// The core's code (errno's value, kFileInUse or kWindowsError + error) for
// Windows' error.
int ErrorCode(DWORD error);
// ErrorCode of GetLastError().
int LastErrorCode();

// A handle that closes itself.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(INVALID_HANDLE_VALUE); }

  // Closes the handle held, and holds handle.
  void Reset(HANDLE handle) {
    if (valid()) ::CloseHandle(handle_);
    handle_ = handle;
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The HANDLE that a FileHandle or another intptr_t holds.
inline HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The most bytes that one ReadFile or WriteFile is asked for: size, or
// 1 GiB where it is larger, which every system takes.
inline DWORD OneCallSize(size_t size) { return size < (DWORD{1} << 30) ? static_cast<DWORD>(size) : DWORD{1} << 30; }

// The text that call, of the form of the system's calls that fill a
// buffer (DWORD call(wchar_t* buffer, DWORD size)), gives: asked first for
// the size it needs, the ending zero counted. Empty where it fails.
template <typename Call>
std::wstring FilledText(Call call) {
  std::wstring text(call(nullptr, 0), L'\0');
  if (text.empty()) return text;
  const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
  // A text grown between the two calls is not there whole.
  text.resize(length < text.size() ? length : 0);
  return text;
}

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_WINDOWS_SUPPORT_H_
