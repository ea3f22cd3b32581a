#include "load/loaded_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/large_pages.h"
#include "text/error.h"

namespace zestawnica {

namespace {

// Files are read in parts of this size, progress told after each.
constexpr size_t kReadSize = 1 << 20;

// The first guess at the size of a file that is not regular.
constexpr size_t kGuessedSize = 65536;

}  // namespace

OpenedFile::OpenedFile(const std::string& file_name) : name_(file_name) {
  fd_ = file_name == kStandardInputName ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                        : ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw LoadError(file_name, errno);
  struct stat info;
  int err = 0;
  if (::fstat(fd_, &info) != 0) {
    err = errno;
  } else if (S_ISDIR(info.st_mode)) {
    err = EISDIR;
  }
  if (err != 0) {
    ::close(fd_);
    throw LoadError(file_name, err);
  }
  regular_ = S_ISREG(info.st_mode);
  size_ = regular_ ? static_cast<size_t>(info.st_size) : kGuessedSize;
}

OpenedFile::~OpenedFile() { ::close(fd_); }

LoadedText::~LoadedText() { Clear(); }

void LoadedText::Clear() {
  if (buffer_ != nullptr) FreeLarge(buffer_, capacity_ + kReadableFromLine);
  buffer_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  modified_.reset();
}

void LoadedText::Reserve(size_t capacity) {
  if (capacity <= capacity_ && buffer_ != nullptr) return;
  char* const grown = static_cast<char*>(AllocateFilled(capacity + kReadableFromLine));
  if (size_ > 0) std::memcpy(grown, buffer_, size_);
  if (buffer_ != nullptr) FreeLarge(buffer_, capacity_ + kReadableFromLine);
  buffer_ = grown;
  capacity_ = capacity;
}

void LoadedText::ZeroBehind() { std::memset(buffer_ + size_, 0, kReadableFromLine); }

void LoadedText::LoadBytes(std::string_view bytes) {
  Clear();
  Reserve(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer_, bytes.data(), bytes.size());
  size_ = bytes.size();
  ZeroBehind();
}

void LoadedText::Load(const std::string& file_name, Progress* progress) {
  Clear();
  Load(OpenedFile(file_name), progress);
}

namespace {

// What tells that a regular file changed.
struct FileState {
  off_t size;
  timespec modified;
  timespec changed;
};

bool operator==(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool operator<(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

timespec Plus(timespec time, long nanoseconds) {
  time.tv_nsec += nanoseconds;
  time.tv_sec += time.tv_nsec / 1000000000;
  time.tv_nsec %= 1000000000;
  return time;
}

// A change time within this much after the start of a read may be the
// stamp of a write made during the read in the same tick of the clock
// that stamps files; one further off is a clock that differs from ours
// (a file server's), which says nothing of the read.
constexpr long kClockTick = 50'000'000;

// The state of the regular file open at fd. Throws LoadError.
FileState StateOf(const OpenedFile& file) {
  struct stat info;
  if (::fstat(file.descriptor(), &info) != 0) throw LoadError(file.name(), errno);
  return FileState{info.st_size, info.st_mtim, info.st_ctim};
}

// Sleeps count ticks of the clock that the system stamps files with.
void WaitTicks(int count) {
  timespec tick;
  if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0 || tick.tv_sec != 0) tick = {0, kClockTick};
  const timespec wait = {0, std::min<long>(count * tick.tv_nsec, 999'999'999)};
  ::nanosleep(&wait, nullptr);
}

// The coarse clock that the system stamps files with.
timespec FileClock() {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

// Whether a read that started at started, of a file that was in state
// before, saw one state of it: nothing moved, and no change was stamped
// so close to the start that a write could hide in the same tick.
bool HeldStill(const FileState& before, const FileState& after, const timespec& started) {
  if (before.size != after.size || !(before.modified == after.modified) || !(before.changed == after.changed)) {
    return false;
  }
  return after.changed < started || !(after.changed < Plus(started, kClockTick));
}

}  // namespace

void LoadedText::Load(const OpenedFile& file, Progress* progress) {
  Clear();
  if (progress != nullptr) {
    progress->SetMinimum(0);
    progress->SetMaximum(static_cast<int64_t>(file.size()));
  }
  if (!file.regular()) {
    // A pipe or a device is read once, as it comes.
    Reserve(file.size());
    ReadToEnd(file, progress);
    ZeroBehind();
    return;
  }
  for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
    const FileState before = StateOf(file);
    const timespec started = FileClock();
    if (::lseek(file.descriptor(), 0, SEEK_SET) != 0) {
      const int err = errno;
      Clear();
      throw LoadError(file.name(), err);
    }
    size_ = 0;
    if (progress != nullptr) progress->SetMaximum(static_cast<int64_t>(before.size));
    // One byte more than the size: the read that finds the end then needs
    // no room of its own.
    Reserve(static_cast<size_t>(before.size) + 1);
    ReadToEnd(file, progress);
    if (HeldStill(before, StateOf(file), started)) {
      ZeroBehind();
      modified_ = before.modified;
      return;
    }
    // Whatever writes the file may be done in a moment, and a tick of the
    // clock passes meanwhile.
    if (attempt < kReadAttempts) WaitTicks(attempt);
  }
  Clear();
  throw LoadError(file.name(), "plik zmieniał się w trakcie czytania; wczytaj go, gdy nic go już nie zapisuje");
}

void LoadedText::ReadToEnd(const OpenedFile& file, Progress* progress) {
  for (;;) {
    if (size_ == capacity_) Reserve(std::max<size_t>(2 * capacity_, kGuessedSize));
    const ssize_t got = ::read(file.descriptor(), buffer_ + size_, std::min(capacity_ - size_, kReadSize));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Clear();
      throw LoadError(file.name(), err);
    }
    if (got == 0) return;
    // A NUL ends the text: nothing behind it is needed.
    const void* nul = std::memchr(buffer_ + size_, '\0', static_cast<size_t>(got));
    if (nul != nullptr) {
      size_ = static_cast<size_t>(static_cast<const char*>(nul) - buffer_);
      return;
    }
    size_ += static_cast<size_t>(got);
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size_));
  }
}

}  // namespace zestawnica
