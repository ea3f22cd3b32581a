// Errors raised by the core. Every failure unwinds the command in progress
// as an exception whose message is the exact text that the user sees.
#ifndef ZESTAWNICA_TEXT_ERROR_H_
#define ZESTAWNICA_TEXT_ERROR_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace zestawnica {

// Base of every error of the core. what() is the user-visible message, UTF-8.
// An error met in an input file's text learns on its way out where it was
// met: the reader sets the byte offset of the line at fault, and whoever
// knows the file's name turns that into a place, "<file>:<line>", which
// front ends show beside the message. Nothing of it is paid for until an
// error is thrown.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}

  // Where in its input text the line at fault starts, once a reader set it.
  std::optional<size_t> offset() const { return offset_; }
  void set_offset(std::optional<size_t> offset) { offset_ = offset; }

  // "<file_name>:<line>" once placed, line counted from 1; empty before.
  const std::string& place() const { return place_; }
  void Place(const std::string& file_name, int64_t line);

 private:
  std::optional<size_t> offset_;
  std::string place_;
};

// A position outside a list: "List index out of bounds (<position>)".
class IndexError : public Error {
 public:
  explicit IndexError(long long position);

  long long position() const { return position_; }

 private:
  long long position_;
};

// A text that is not a whole number: "'<text>' is not a valid integer value".
// The text is given as code page 1250 bytes and shown converted to UTF-8.
class ConvertError : public Error {
 public:
  explicit ConvertError(const std::string& cp1250_text);
};

// Code of an input/output error meaning that a file was written or closed
// while it was not open.
inline constexpr int kFileNotOpen = 103;
// Code of an input/output error for a file the program refuses to write.
inline constexpr int kRefused = 1000;

// A system's error is told by errno's values on every system; these codes
// stand beside them for what only Windows tells: a file that another
// program holds open and will not share, and any other Windows error, as
// kWindowsError plus its number.
inline constexpr int kWindowsError = 1 << 24;
inline constexpr int kFileInUse = kWindowsError + 32;  // ERROR_SHARING_VIOLATION

// The reason a system call failed with err (errno's value, or one of the
// codes above), in Polish, for a person to read after a file's name: "nie
// ma takiego pliku ani folderu", ...
std::string SystemErrorReason(int err);

// An input/output error, with its code. The message follows the code:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
// 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
// 106 "Invalid numeric input", any other "I/O error <code>". reason() says
// the same in Polish, as the system's error words it where there is one.
class InOutError : public Error {
 public:
  explicit InOutError(int code);
  int code() const { return code_; }
  const std::string& reason() const { return reason_; }

  // The error for a failed system call, from its errno: missing files,
  // bad names, exhausted descriptors, refused access and full disks take
  // the codes 2, 3, 4, 5 and 101; any other errno e gives "I/O error e",
  // and kWindowsError + w "I/O error w".
  static InOutError FromErrno(int err);

  // A file the program itself refuses to write, for reason (Polish), which
  // is also the message.
  static InOutError Refused(const std::string& reason);

 private:
  InOutError(int code, const std::string& message, const std::string& reason);
  int code_;
  std::string reason_;
};

// The message of an input/output error code, as InOutError(code) carries it.
std::string InOutErrorMessage(int code);

// A file that could not be loaded. file_name() is the name as it was used;
// what() is the reason, in Polish.
class LoadError : public Error {
 public:
  // For the system's error err (SystemErrorReason).
  LoadError(const std::string& file_name, int err);
  // For a reason of the program's own.
  LoadError(const std::string& file_name, const std::string& reason);
  const std::string& file_name() const { return file_name_; }

 private:
  std::string file_name_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_ERROR_H_
