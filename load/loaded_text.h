// An input file's text as loaded: its bytes held whole in memory, mapped or
// read, and kept exactly as they were when loaded. What a line is, and
// where a NUL byte ends the text, is told by the walker
// (load/line_walker.h), which reads the text in order.
#ifndef ZESTAWNICA_LOAD_LOADED_TEXT_H_
#define ZESTAWNICA_LOAD_LOADED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "load/progress.h"
#include "platform/mapped_file.h"

namespace zestawnica {

// An input file opened for reading, none of its bytes read yet: the first
// step of a load, which is where a missing file, a folder or a file that
// may not be read fails.
class OpenedFile {
 public:
  // Opens file_name for reading (for a FIFO, this waits for a writer).
  // Throws LoadError, with the operating system's reason, when it cannot
  // be opened or is a folder.
  explicit OpenedFile(const std::string& file_name);
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();

  const std::string& name() const { return name_; }
  int descriptor() const { return fd_; }
  // Whether the file is a regular file, whose size the system knows.
  bool regular() const { return regular_; }
  // The size of a regular file when opened; a first guess for another.
  size_t size() const { return size_; }

 private:
  std::string name_;
  int fd_ = -1;
  bool regular_ = false;
  size_t size_ = 0;
};

class LoadedText {
 public:
  // Bytes that may be read from any position of the bytes loaded, past
  // their end too, where the bytes have no meaning: a line can be scanned
  // in whole blocks.
  static constexpr size_t kReadableFromLine = 128;

  LoadedText() = default;
  LoadedText(const LoadedText&) = delete;
  LoadedText& operator=(const LoadedText&) = delete;
  ~LoadedText();

  // Empties the text, then loads the whole of file, reporting to progress,
  // when given, the file's size as the maximum and the bytes loaded so far.
  // A regular file is mapped where it can be held unchanged
  // (platform/mapped_file.h) and read otherwise; either way the bytes are
  // the file as it was when loaded. A file read stops at its first NUL
  // byte. Throws LoadError, with the operating system's reason, when the
  // file cannot be read; the text is then empty.
  void Load(const OpenedFile& file, Progress* progress = nullptr);

  // Opens file_name (OpenedFile) and loads it.
  void Load(const std::string& file_name, Progress* progress = nullptr);

  // Replaces the content by a copy of bytes, as Load does for a file.
  void LoadBytes(std::string_view bytes);

  // Empties the text and releases its memory.
  void Clear();

  // The bytes loaded: the text, and when a NUL byte ends it early, the NUL
  // and bytes behind it that are no part of it. Whoever reads them stops
  // at the first NUL (as LineWalker does). kReadableFromLine bytes behind
  // them may be read.
  std::string_view Bytes() const { return std::string_view(data_, size_); }

  // Whether Bytes() are still the bytes loaded. Only a mapped file that was
  // changed when no memory was left to keep a copy of its bytes loses them:
  // zeros then stand in their place, which read as an empty text.
  bool intact() const { return !mapped_.lost(); }

 private:
  // Replaces the content by an empty buffer for capacity bytes.
  void Allocate(size_t capacity);
  // Moves the content into a buffer for capacity bytes.
  void Grow(size_t capacity);
  // Reads the whole of file, its size or more bytes, up to its first NUL.
  void Read(const OpenedFile& file, Progress* progress);
  // Frees the buffer, if any.
  void FreeBuffer();

  const char* data_ = nullptr;  // buffer_ or the mapped file
  size_t size_ = 0;
  MappedFile mapped_;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;  // of buffer_; kReadableFromLine bytes follow
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_LOAD_LOADED_TEXT_H_
