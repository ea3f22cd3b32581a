// An input file as the system gives it: opened once, read in order, and
// stamped, so that a change made while it is read can be told. Errors are
// the core's codes (text/error.h), 0 meaning none.
#ifndef ZESTAWNICA_PLATFORM_INPUT_FILE_H_
#define ZESTAWNICA_PLATFORM_INPUT_FILE_H_

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zestawnica {

// What tells that a regular file changed, as its file system stamps it.
struct FileStamps {
  uint64_t size = 0;
  timespec modified{};
  timespec changed{};  // of the content or of the file's own data
};

class InputFile {
 public:
  InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens the file at path (UTF-8) for reading; for a FIFO this waits for
  // a writer. A folder is refused (EISDIR).
  int Open(const std::string& path);
  // Opens standard input again, as a file of this object's own.
  int OpenStandardInput();

  // Whether the file is a regular file, whose size the system knows.
  bool regular() const { return regular_; }
  // Where the file stood when opened: 0 but for standard input, which may
  // stand anywhere in a regular file.
  uint64_t start() const { return start_; }
  // A regular file's size when opened.
  uint64_t size() const { return size_; }

  // Reads at most size bytes into bytes from where the file stands; *got
  // is 0 at its end.
  int Read(char* bytes, size_t size, size_t* got);
  // Makes a regular file stand at offset.
  int Seek(uint64_t offset);
  // The regular file's stamps, asked of a network file system's server
  // rather than of what this machine last heard from it.
  int Stamps(FileStamps* stamps);

 private:
  // Learns what the file just opened is. Closes it on an error.
  int Inspect();

  intptr_t handle_;  // a descriptor or a HANDLE
  bool regular_ = false;
  uint64_t start_ = 0;
  uint64_t size_ = 0;
};

// The clock that the system stamps files by: now, and its tick.
timespec FileClock();
timespec FileClockTick();
// Sleeps for span.
void SleepFor(const timespec& span);

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_INPUT_FILE_H_
