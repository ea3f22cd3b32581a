#include "text/error.h"

#include <cerrno>

#include "text/cp1250.h"

namespace zestawnica {

namespace {

// The code whose message an errno is reported under; 0 when the errno has
// no such code and is reported as "I/O error <errno>".
int CodeOfErrno(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case ENOSPC:
    case EDQUOT:
      return 101;
    default:
      return 0;
  }
}

std::string ConvertMessage(const std::string& cp1250_text) {
  std::string message = "'";
  message += Cp1250ToUtf8(cp1250_text);
  message += "' is not a valid integer value";
  return message;
}

}  // namespace

void Error::Place(const std::string& file_name, int64_t line) {
  place_ = file_name + ":" + std::to_string(line);
}

IndexError::IndexError(long long position)
    : Error("List index out of bounds (" + std::to_string(position) + ")"), position_(position) {}

ConvertError::ConvertError(const std::string& cp1250_text)
    : Error(ConvertMessage(cp1250_text)) {}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

InOutError::InOutError(int code) : InOutError(code, InOutErrorMessage(code)) {}

InOutError::InOutError(int code, const std::string& message)
    : Error(message), code_(code) {}

InOutError InOutError::FromErrno(int err) {
  const int code = CodeOfErrno(err);
  if (code != 0) return InOutError(code);
  return InOutError(err, "I/O error " + std::to_string(err));
}

LoadError::LoadError(const std::string& file_name, int err)
    : Error(InOutError::FromErrno(err).what()), file_name_(file_name) {}

}  // namespace zestawnica
