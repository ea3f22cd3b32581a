// The report file: lines of bytes ended by CR LF, written into a temporary
// file beside the report and put in place of it only once complete, so a
// failed run never destroys or half-writes an earlier report.
#ifndef ZESTAWNICA_REPORT_REPORT_FILE_H_
#define ZESTAWNICA_REPORT_REPORT_FILE_H_

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace zestawnica {

class ReportFile {
 public:
  // The system call that writes bytes, replaceable to simulate failures.
  using WriteFunction = ssize_t (*)(int fd, const void* data, size_t size);

  explicit ReportFile(WriteFunction write = nullptr);
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Removes the temporary file of a report that was not closed.
  ~ReportFile();

  // Starts the report that Close will put at path: creates an empty
  // temporary file in path's folder. Throws InOutError when it cannot be
  // created, or when path is a folder.
  void Open(const std::string& path);

  // Starts a report written straight to the open descriptor fd (standard
  // output), which Close flushes but leaves open.
  void OpenDescriptor(int fd);

  bool is_open() const { return fd_ >= 0; }

  // Writes the pieces, with nothing between them, and CR LF. Throws
  // InOutError when writing fails, or code 103 when the file is not open.
  void WriteLine(std::initializer_list<std::string_view> pieces);

  // Writes out what is buffered, closes the file and, for a report started
  // by Open, renames it over path. Throws InOutError when any step fails
  // (code 103 when the file is not open); the temporary file is then gone
  // and an earlier report at path unchanged.
  void Close();

 private:
  // Writes out and empties the buffer.
  void Flush();
  // Writes bytes to the file. Throws InOutError when writing fails.
  void WriteAll(std::string_view bytes);
  void Abandon();
  [[noreturn]] void Fail(int err);

  WriteFunction write_;
  int fd_ = -1;
  bool owns_fd_ = false;
  std::string path_;       // the report's final name
  std::string temp_path_;  // where it is written until Close
  std::string buffer_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_REPORT_FILE_H_
