#include "platform/input_file.h"

#include <cerrno>

#include "platform/windows_support.h"

namespace zestawnica {

namespace {

// A FILETIME count (100 ns since 1601) as a time since 1970.
timespec TimeOf(int64_t ticks) {
  constexpr int64_t kTicksBefore1970 = 116'444'736'000'000'000;
  constexpr int64_t kTicksPerSecond = 10'000'000;
  const int64_t since_1970 = ticks - kTicksBefore1970;
  int64_t seconds = since_1970 / kTicksPerSecond;
  int64_t rest = since_1970 % kTicksPerSecond;
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}

}  // namespace

InputFile::InputFile() : handle_(reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE)) {}

InputFile::~InputFile() {
  if (HandleOf(handle_) != INVALID_HANDLE_VALUE) ::CloseHandle(HandleOf(handle_));
}

int InputFile::Open(const std::string& path) {
  // Others may go on writing, renaming or deleting the file: a change is
  // told by its stamps, as it is elsewhere. Backup semantics open a folder
  // too, which is then refused as a folder rather than for access.
  const HANDLE file = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_BACKUP_SEMANTICS,
                                    nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrorCode();
  handle_ = reinterpret_cast<intptr_t>(file);
  return Inspect();
}

int InputFile::OpenStandardInput() {
  const HANDLE process = ::GetCurrentProcess();
  HANDLE own = INVALID_HANDLE_VALUE;
  if (!::DuplicateHandle(process, ::GetStdHandle(STD_INPUT_HANDLE), process, &own, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
    return LastErrorCode();
  }
  handle_ = reinterpret_cast<intptr_t>(own);
  return Inspect();
}

int InputFile::Inspect() {
  const HANDLE file = HandleOf(handle_);
  int err = 0;
  if (::GetFileType(file) == FILE_TYPE_DISK) {
    FILE_STANDARD_INFO info;
    LARGE_INTEGER start{};
    if (!::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) ||
        !::SetFilePointerEx(file, LARGE_INTEGER{}, &start, FILE_CURRENT)) {
      err = LastErrorCode();
    } else if (info.Directory) {
      err = EISDIR;
    } else {
      // Standard input may stand anywhere in its file: it is read from there.
      regular_ = true;
      start_ = static_cast<uint64_t>(start.QuadPart);
      size_ = static_cast<uint64_t>(info.EndOfFile.QuadPart);
    }
  }
  if (err != 0) {
    ::CloseHandle(file);
    handle_ = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
  }
  return err;
}

int InputFile::Read(char* bytes, size_t size, size_t* got) {
  DWORD read = 0;
  if (!::ReadFile(HandleOf(handle_), bytes, OneCallSize(size), &read, nullptr)) {
    // A pipe whose writer is gone has simply ended.
    if (::GetLastError() != ERROR_BROKEN_PIPE) return LastErrorCode();
    read = 0;
  }
  *got = read;
  return 0;
}

int InputFile::Seek(uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(HandleOf(handle_), to, nullptr, FILE_BEGIN) ? 0 : LastErrorCode();
}

int InputFile::Stamps(FileStamps* stamps) {
  // The change time comes from the handle: the C library's st_ctime is the
  // time the file was made.
  FILE_BASIC_INFO times;
  FILE_STANDARD_INFO sizes;
  if (!::GetFileInformationByHandleEx(HandleOf(handle_), FileBasicInfo, &times, sizeof times) ||
      !::GetFileInformationByHandleEx(HandleOf(handle_), FileStandardInfo, &sizes, sizeof sizes)) {
    return LastErrorCode();
  }
  *stamps = FileStamps{static_cast<uint64_t>(sizes.EndOfFile.QuadPart), TimeOf(times.LastWriteTime.QuadPart),
                       TimeOf(times.ChangeTime.QuadPart)};
  return 0;
}

timespec FileClock() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return TimeOf(static_cast<int64_t>((uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime));
}

timespec FileClockTick() {
  DWORD adjustment = 0;
  DWORD increment = 0;
  BOOL disabled = FALSE;
  if (!::GetSystemTimeAdjustment(&adjustment, &increment, &disabled) || increment == 0) return {0, 15'625'000};
  return {0, static_cast<long>(increment) * 100};
}

void SleepFor(const timespec& span) {
  // Whole milliseconds, rounded up: never shorter than asked.
  const int64_t milliseconds = int64_t{span.tv_sec} * 1000 + (span.tv_nsec + 999'999) / 1'000'000;
  ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace zestawnica
