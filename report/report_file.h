// The report file: lines of bytes ended by CR LF. A report that is a file
// is written into a temporary file beside it and put in place of it only
// once complete, so a failed run never destroys or half-writes an earlier
// report; a report that is a device, a FIFO or a socket is written in place.
#ifndef ZESTAWNICA_REPORT_REPORT_FILE_H_
#define ZESTAWNICA_REPORT_REPORT_FILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace zestawnica {

// The bytes a report is written in.
enum class ReportEncoding {
  kCp1250,  // the report's own: code page 1250, as the files hold their text
  kUtf8,    // for reading on a terminal
};

class ReportFile {
 public:
  // The system call that writes bytes, replaceable to simulate failures.
  using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);

  explicit ReportFile(WriteFunction write = nullptr);
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Removes the temporary file of a report that was not closed.
  ~ReportFile();

  // Starts the report at path, by what path names:
  // - a regular file or nothing yet: an empty temporary file in path's
  //   folder, which Close renames over path; an earlier report's permission
  //   bits (and owner and group, where the process may set them) carry over;
  // - a symbolic link: the link's final target, the same way (a chain of
  //   links is followed to its end, a missing target is created); the
  //   link stays;
  // - anything else (a character device, a FIFO, a socket, an open
  //   descriptor's name such as /dev/stdout): the file itself, opened for
  //   writing (for a FIFO, this waits for a reader) and written in place.
  // Throws InOutError, having changed nothing, when the file cannot be
  // opened or created, or when path names a folder.
  void Open(const std::string& path);

  // Starts a report written straight to the open descriptor fd (standard
  // output), which Close flushes but leaves open.
  void OpenDescriptor(int fd);

  bool is_open() const { return fd_ >= 0; }

  // Writes the lines, given as code page 1250 bytes, in encoding from now
  // on; code page 1250, unchanged, unless set. A UTF-8 report with
  // byte_order_mark starts with the mark.
  void set_encoding(ReportEncoding encoding, bool byte_order_mark = false) {
    encoding_ = encoding;
    mark_pending_ = byte_order_mark && encoding == ReportEncoding::kUtf8;
  }

  // Writes the pieces, with nothing between them, and CR LF. Throws
  // InOutError when writing fails, or code 103 when the file is not open.
  void WriteLine(std::initializer_list<std::string_view> pieces);

  // Writes out what is buffered, closes the file and, for a report written
  // into a temporary file, renames that over the report's file. Throws
  // InOutError when any step fails (code 103 when the file is not open);
  // the temporary file is then gone and an earlier report unchanged.
  void Close();

 private:
  // Writes out and empties the buffer.
  void Flush();
  // Writes bytes to the file. Throws InOutError when writing fails.
  void WriteAll(std::string_view bytes);
  // Opens the temporary file that Close renames over path, a regular file
  // or a new name; existing describes the file at path, when there is one.
  void OpenReplacing(const std::string& path, const struct stat* existing);
  void Abandon();
  [[noreturn]] void Fail(int err);

  WriteFunction write_;
  int fd_ = -1;
  bool owns_fd_ = false;
  std::string path_;       // the report's final name, when replaced
  std::string temp_path_;  // where it is written until Close; empty in place
  std::string buffer_;
  ReportEncoding encoding_ = ReportEncoding::kCp1250;
  bool mark_pending_ = false;  // the byte-order mark is yet to be written
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_REPORT_FILE_H_
