/*
 * Reads a file through one descriptor kept in handle_, -1 while none is open. Open and
 * OpenStandardInput obtain it and hand it to Inspect, which records the file's kind, start and
 * size or closes it again. Read, Seek and Stamps then work on that descriptor and return errno
 * when a call fails.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zestawnica {

InputFile::InputFile() : handle_(-1) {}

InputFile::~InputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

int InputFile::Open(const std::string& path) {
  handle_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return handle_ < 0 ? errno : Inspect();
}

int InputFile::OpenStandardInput() {
  // The duplicate shares its file offset with descriptor 0, so reading or seeking here moves
  // standard input too; closing it leaves descriptor 0 open.
  handle_ = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  return handle_ < 0 ? errno : Inspect();
}

int InputFile::Inspect() {
  const int fd = static_cast<int>(handle_);
  struct stat info;
  int err = 0;
  if (::fstat(fd, &info) != 0) {
    // Saved at once, since close below may overwrite errno.
    err = errno;
  } else if (S_ISDIR(info.st_mode)) {
    err = EISDIR;
  }
  if (err != 0) {
    ::close(fd);
    handle_ = -1;
    return err;
  }
  regular_ = S_ISREG(info.st_mode);
  if (regular_) {
    // Standard input may stand anywhere in its file: it is read from there.
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    start_ = start > 0 ? static_cast<uint64_t>(start) : 0;
    size_ = static_cast<uint64_t>(info.st_size);
  }
  return 0;
}

int InputFile::Read(char* bytes, size_t size, size_t* got) {
  // A read interrupted before any byte arrived is repeated; a short read is returned as it is.
  for (;;) {
    const ssize_t read = ::read(static_cast<int>(handle_), bytes, size);
    if (read >= 0) {
      *got = static_cast<size_t>(read);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int InputFile::Seek(uint64_t offset) {
  return ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int InputFile::Stamps(FileStamps* stamps) {
  const int fd = static_cast<int>(handle_);
  struct statx info;
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME | STATX_CTIME, &info) == 0) {
    *stamps = FileStamps{info.stx_size, {info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec},
                         {info.stx_ctime.tv_sec, info.stx_ctime.tv_nsec}};
    return 0;
  }
  // Where statx fails, fstat answers instead, without the forced query of the server.
  struct stat plain;
  if (::fstat(fd, &plain) != 0) return errno;
  *stamps = FileStamps{static_cast<uint64_t>(plain.st_size), plain.st_mtim, plain.st_ctim};
  return 0;
}

timespec FileClock() {
  timespec now;
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

timespec FileClockTick() {
  timespec tick;
  // A failed query or a tick of a second or more becomes 10 ms.
  if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) != 0 || tick.tv_sec != 0) tick = {0, 10'000'000};
  return tick;
}

void SleepFor(const timespec& span) { ::nanosleep(&span, nullptr); }

}  // namespace zestawnica
