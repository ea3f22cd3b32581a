#include "data/line_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "funkcje/error.h"

namespace zestawnica {

namespace {

// Closes a file descriptor when it goes out of scope.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;
  ~FileCloser() { ::close(fd_); }

 private:
  int fd_;
};

}  // namespace

std::vector<std::string_view> LineStore::SplitLines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  const char* const end = text.data() + text.size();
  const char* start = text.data();
  const char* p = start;
  while (p != end) {
    // Only CR and LF end a line; both are below 14, which skips most bytes
    // with one comparison.
    if (static_cast<unsigned char>(*p) > 13 || (*p != '\r' && *p != '\n')) {
      ++p;
      continue;
    }
    lines.emplace_back(start, p - start);
    if (*p == '\r' && p + 1 != end && p[1] == '\n') ++p;
    start = ++p;
  }
  if (start != end) lines.emplace_back(start, end - start);
  return lines;
}

void LineStore::LoadBytes(std::string_view bytes) {
  Clear();
  buffer_.reset(new char[bytes.size() + 1]);
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  lines_ = SplitLines(std::string_view(buffer_.get(), bytes.size()));
}

void LineStore::Load(const std::string& file_name) {
  Clear();
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw LoadError(file_name, errno);
  FileCloser closer(fd);

  struct stat info;
  if (::fstat(fd, &info) != 0) throw LoadError(file_name, errno);
  if (S_ISDIR(info.st_mode)) throw LoadError(file_name, EISDIR);

  // The size is a first guess: a file that grows while it is read, or one
  // whose size the system does not know, is read to its end all the same.
  size_t capacity = S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) + 1 : 65536;
  std::unique_ptr<char[]> buffer(new char[capacity]);
  size_t size = 0;
  for (;;) {
    if (size == capacity) {
      std::unique_ptr<char[]> larger(new char[capacity * 2]);
      std::memcpy(larger.get(), buffer.get(), size);
      buffer = std::move(larger);
      capacity *= 2;
    }
    const ssize_t got = ::read(fd, buffer.get() + size, capacity - size);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw LoadError(file_name, errno);
    }
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  buffer_ = std::move(buffer);
  lines_ = SplitLines(std::string_view(buffer_.get(), size));
}

void LineStore::Clear() {
  lines_ = std::vector<std::string_view>();
  buffer_.reset();
}

void LineStore::ThrowOutOfBounds(int64_t position) { throw IndexError(position); }

}  // namespace zestawnica
