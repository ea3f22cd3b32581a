#include "load/loaded_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/large_pages.h"
#include "text/error.h"

namespace zestawnica {

static_assert(MappedFile::kZerosBehind >= LoadedText::kReadableFromLine);

namespace {

// Files are read in parts of this size, progress told after each.
constexpr size_t kReadSize = 1 << 20;

// The first guess at the size of a file that is not regular.
constexpr size_t kGuessedSize = 65536;

}  // namespace

OpenedFile::OpenedFile(const std::string& file_name) : name_(file_name) {
  fd_ = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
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

LoadedText::~LoadedText() { FreeBuffer(); }

void LoadedText::FreeBuffer() {
  if (buffer_ != nullptr) FreeLarge(buffer_, capacity_ + kReadableFromLine);
  buffer_ = nullptr;
  capacity_ = 0;
}

void LoadedText::Clear() {
  mapped_.Unmap();
  FreeBuffer();
  data_ = nullptr;
  size_ = 0;
}

void LoadedText::Allocate(size_t capacity) {
  Clear();
  buffer_ = static_cast<char*>(AllocateLarge(capacity + kReadableFromLine));
  capacity_ = capacity;
  data_ = buffer_;
}

void LoadedText::Grow(size_t capacity) {
  char* const old_buffer = buffer_;
  const size_t old_capacity = capacity_;
  buffer_ = static_cast<char*>(AllocateLarge(capacity + kReadableFromLine));
  capacity_ = capacity;
  data_ = buffer_;
  std::memcpy(buffer_, old_buffer, size_);
  FreeLarge(old_buffer, old_capacity + kReadableFromLine);
}

void LoadedText::LoadBytes(std::string_view bytes) {
  Allocate(bytes.size());
  if (!bytes.empty()) std::memcpy(buffer_, bytes.data(), bytes.size());
  size_ = bytes.size();
  // The bytes behind have no meaning, but are the same on every load.
  std::memset(buffer_ + size_, 0, kReadableFromLine);
}

void LoadedText::Load(const std::string& file_name, Progress* progress) {
  Clear();
  Load(OpenedFile(file_name), progress);
}

void LoadedText::Load(const OpenedFile& file, Progress* progress) {
  Clear();
  if (progress != nullptr) {
    progress->SetMinimum(0);
    progress->SetMaximum(static_cast<int64_t>(file.size()));
  }
  if (file.regular() && file.size() > 0 && mapped_.Map(file.descriptor(), file.size())) {
    data_ = mapped_.data();
    size_ = file.size();
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size_));
    return;
  }
  Read(file, progress);
}

void LoadedText::Read(const OpenedFile& file, Progress* progress) {
  // The size is a first guess: a file that grows while it is read, or one
  // whose size the system does not know, is read to its end all the same.
  // One byte more than the size: the read that finds the end then needs
  // no room of its own.
  Allocate(file.size() + 1);
  for (;;) {
    if (size_ == capacity_) Grow(2 * capacity_);
    const ssize_t got = ::read(file.descriptor(), buffer_ + size_, std::min(capacity_ - size_, kReadSize));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Clear();
      throw LoadError(file.name(), err);
    }
    if (got == 0) break;
    // A NUL ends the text: nothing behind it is needed.
    const void* nul = std::memchr(buffer_ + size_, '\0', static_cast<size_t>(got));
    if (nul != nullptr) {
      size_ = static_cast<const char*>(nul) - buffer_;
      break;
    }
    size_ += static_cast<size_t>(got);
    if (progress != nullptr) progress->SetPosition(static_cast<int64_t>(size_));
  }
  std::memset(buffer_ + size_, 0, kReadableFromLine);
}

}  // namespace zestawnica
