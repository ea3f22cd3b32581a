// The report file: lines of bytes ended by CR LF. A report that is a file
// is written into a temporary file beside it and put in place of it only
// once complete, so a failed run never destroys or half-writes an earlier
// report; a report that is a character device, a FIFO or a socket is
// written in place, and on a terminal its text is shown safely, in the
// report's encoding (text/terminal_safe.h); a Windows console shows its
// characters, whatever the encoding. The report goes only where the system lets a plain
// open of its name go: its protections of shared folders and its
// permissions apply as to any program.
#ifndef ZESTAWNICA_REPORT_REPORT_FILE_H_
#define ZESTAWNICA_REPORT_REPORT_FILE_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace zestawnica {

// The bytes a report is written in.
enum class ReportEncoding {
  kCp1250,  // the report's own: code page 1250, as the files hold their text
  kUtf8,    // for reading on a terminal
};

class ReportFile {
 public:
  // The system's write is replaceable, to simulate failures.
  explicit ReportFile(WriteFunction write = nullptr);
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Removes the temporary file of a report that was not closed.
  ~ReportFile();

  // Starts the report at path. The system looks path up first, following
  // symbolic links as far as it lets any program follow them, and every
  // file is then opened as any program would open it to write, so that the
  // system's protections of shared folders and its permissions apply; what
  // path reaches decides:
  // - a regular file, or nothing yet (then created empty, and removed again
  //   should the report fail): an empty temporary file beside it, which
  //   Close renames over it, so that a hard link's other names keep the
  //   earlier report. An earlier report's permission bits (never set-id or
  //   sticky) carry over when it belongs to the user who runs the program;
  //   any other report gets the usual permissions;
  // - a character device, a FIFO or a socket, or an open descriptor's name
  //   such as /dev/stdout: the file itself, written in place (for a FIFO,
  //   once a reader opens it); another user's socket in a shared sticky
  //   folder is refused, as the system refuses such a FIFO;
  // - a block device or a folder: refused.
  // On Windows a console, NUL, a serial port or a pipe ("CON", "\\.\pipe\...")
  // is written in place, a disk or a volume ("\\.\C:") refused, a file
  // that another program holds open refused before the run, and a report
  // takes the folder's permissions, as any new file there does.
  // A report whose name was free, or a link to a missing file, creates the
  // file it names (at the link's target); a report that fails removes it
  // again while it is still empty.
  // Throws InOutError, having changed nothing, when the report cannot go
  // there.
  void Open(const std::string& path);

  // Starts a report written straight to the open descriptor fd (standard
  // output), which Close flushes but leaves open. Throws InOutError, as
  // Open does, when fd is a block device.
  void OpenDescriptor(int fd);

  // Whether a report is started and not yet finished or abandoned.
  bool is_open() const { return file_.is_open(); }

  // Whether this report and other, both started, reach one file: the same
  // file (device and inode), whatever names or descriptors led to it.
  bool SameFileAs(const ReportFile& other) const;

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

  // Writes bytes as they are, behind the lines written before: no encoding,
  // no line end (a file another library made, copied in). Throws as
  // WriteLine.
  void WriteBytes(std::string_view bytes);

  // Writes out what is buffered, flushes a temporary file to disk and
  // closes the file: the report is complete but not yet in place, and a
  // signal still removes it. Throws InOutError when any step fails (code
  // 103 when the file is not open); the temporary file is then gone and an
  // earlier report unchanged.
  void Finish();

  // Puts a finished report in place: renames its temporary file over the
  // report's file (nothing to do for a report written in place). Throws
  // InOutError when the rename fails (code 103 when the report is not
  // finished), having removed the temporary file.
  void Commit();

  // Finish, then Commit.
  void Close() {
    Finish();
    Commit();
  }

 private:
  // Writes out and empties the buffer.
  void Flush();
  // Writes text, in the report's encoding, made safe first when the file
  // is a terminal.
  void Emit(std::string_view text);
  // Writes bytes to the file. Throws InOutError when writing fails.
  void WriteAll(std::string_view bytes);
  // Closes the file, if open, and removes what a report not closed left:
  // its temporary file and a name Open created for it.
  void Abandon();
  // Abandons the report and throws the InOutError of err.
  [[noreturn]] void Fail(int err);

  WriteFunction write_;
  OutputFile file_;
  int unfinished_entry_ = -1;  // the temporary file's entry for the signal handlers
  bool finished_ = false;  // Finish is done and Commit yet to come
  std::string buffer_;
  ReportEncoding encoding_ = ReportEncoding::kCp1250;
  bool mark_pending_ = false;  // the byte-order mark is yet to be written
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_REPORT_FILE_H_
