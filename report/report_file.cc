#include "report/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "text/error.h"

namespace zestawnica {

namespace {

constexpr size_t kBufferSize = 1 << 16;

}  // namespace

ReportFile::ReportFile(WriteFunction write) : write_(write != nullptr ? write : ::write) {}

ReportFile::~ReportFile() { Abandon(); }

void ReportFile::Abandon() {
  if (fd_ >= 0 && owns_fd_) {
    ::close(fd_);
    ::unlink(temp_path_.c_str());
  }
  fd_ = -1;
  owns_fd_ = false;
  buffer_.clear();
}

void ReportFile::Fail(int err) {
  Abandon();
  throw InOutError::FromErrno(err);
}

void ReportFile::Open(const std::string& path) {
  Abandon();
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) throw InOutError::FromErrno(EISDIR);

  std::vector<char> name(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw InOutError::FromErrno(errno);
  // mkstemp makes the file private; a report gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);

  fd_ = fd;
  owns_fd_ = true;
  path_ = path;
  temp_path_ = name.data();
  buffer_.reserve(kBufferSize);
}

void ReportFile::OpenDescriptor(int fd) {
  Abandon();
  fd_ = fd;
  owns_fd_ = false;
  buffer_.reserve(kBufferSize);
}

void ReportFile::WriteLine(std::initializer_list<std::string_view> pieces) {
  if (fd_ < 0) throw InOutError(kFileNotOpen);
  for (std::string_view piece : pieces) buffer_.append(piece);
  buffer_.append("\r\n");
  if (buffer_.size() >= kBufferSize) Flush();
}

void ReportFile::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
}

void ReportFile::WriteAll(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write_(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<size_t>(written);
  }
}

void ReportFile::Close() {
  if (fd_ < 0) throw InOutError(kFileNotOpen);
  Flush();
  if (!owns_fd_) {
    fd_ = -1;
    return;
  }
  // The data reaches the disk before the name does, so that a crash leaves
  // the earlier report or the new one, never a part of it.
  if (::fsync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  owns_fd_ = false;
  if (::close(fd) != 0 || ::rename(temp_path_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_path_.c_str());
    throw InOutError::FromErrno(err);
  }
}

}  // namespace zestawnica
