// An input file's text as loaded: its bytes read whole into memory once,
// and kept exactly as they were when loaded, whatever happens to the file
// afterwards. What a line is, and
// where a NUL byte ends the text, is told by the walker
// (load/line_walker.h), which reads the text in order.
#ifndef ZESTAWNICA_LOAD_LOADED_TEXT_H_
#define ZESTAWNICA_LOAD_LOADED_TEXT_H_

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "load/progress.h"
#include "platform/input_file.h"

namespace zestawnica {

// An input file opened for reading, none of its bytes read yet: the first
// step of a load, which is where a missing file, a folder or a file that
// may not be read fails.
class OpenedFile {
 public:
  // The name that stands for standard input, as for any command-line tool.
  static constexpr std::string_view kStandardInputName = "-";

  // Opens file_name for reading (for a FIFO, this waits for a writer);
  // kStandardInputName reads standard input.
  // Throws LoadError, with the operating system's reason, when it cannot
  // be opened or is a folder.
  explicit OpenedFile(const std::string& file_name);
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // The name as given.
  const std::string& name() const { return name_; }
  // The file open for reading, this object's own.
  InputFile& file() const { return file_; }
  // Whether the file is a regular file, whose size the system knows.
  bool regular() const { return file_.regular(); }
  // Where a regular file's text starts: 0, but for standard input, which
  // may stand anywhere in its file when the program starts.
  uint64_t start() const { return file_.start(); }
  // The size of a regular file's text when opened; a first guess for
  // another.
  size_t size() const { return size_; }

 private:
  std::string name_;
  // Reading moves where the file stands, which is no part of its value.
  mutable InputFile file_;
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

  // Reads of a regular file made before a file that keeps changing fails.
  static constexpr int kReadAttempts = 4;

  // Empties the text, then reads the whole of file, reporting to progress,
  // when given, the file's size as the maximum and the bytes read so far.
  // Reading stops at the first NUL byte. A regular file that changed while
  // it was read (its size, modification or change time moved) is read
  // again from its start, so that the text is always one state of the
  // file, never a mix; after kReadAttempts reads that all saw it change,
  // the load fails. Throws LoadError, with the reason in Polish, when the
  // file cannot be read or never held still; the text is then empty.
  void Load(const OpenedFile& file, Progress* progress = nullptr);

  // Opens file_name (OpenedFile) and loads it.
  void Load(const std::string& file_name, Progress* progress = nullptr);

  // Replaces the content by a copy of bytes, as Load does for a file.
  void LoadBytes(std::string_view bytes);

  // Empties the text and releases its memory.
  void Clear();

  // The bytes loaded: the text; for bytes given to LoadBytes, when a NUL
  // ends the text early, also the NUL and the bytes behind it, which are no
  // part of it (a file's load stops at the NUL). Whoever reads them stops
  // at the first NUL (as LineWalker does). kReadableFromLine bytes behind
  // them may be read.
  std::string_view Bytes() const { return std::string_view(buffer_, size_); }

  // When the regular file loaded was last modified, as it stood while it
  // was read; none for a pipe, a device or bytes given.
  const std::optional<timespec>& modified() const { return modified_; }

 private:
  // Makes the buffer hold at least capacity bytes, keeping its content;
  // filled_whole when all of them are about to be written at once.
  void Reserve(size_t capacity, bool filled_whole);
  // Reads file from where it stands to its end or its first NUL,
  // appending to the content. Throws LoadError when a read fails.
  void ReadToEnd(const OpenedFile& file, Progress* progress);
  // Zeros the bytes behind the content, which may be read but mean nothing.
  void ZeroBehind();

  char* buffer_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // of buffer_; kReadableFromLine bytes follow
  std::optional<timespec> modified_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_LOAD_LOADED_TEXT_H_
