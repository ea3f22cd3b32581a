// The window's error box: its caption and its text.
#ifndef ZESTAWNICA_APP_ERROR_BOX_H_
#define ZESTAWNICA_APP_ERROR_BOX_H_

#include <string>

namespace zestawnica {

// The name that captions the error box, before its letters after the first
// are put in lower case (which each toolkit does by its own tables): the
// program file's name (UTF-8, either slash) without the folder, cut at the
// first ".".
std::string ApplicationTitleStem(const std::string& program_path);

// The text of the error box for message (UTF-8): a full stop is appended
// when the last character's code is greater than that of "."; detail,
// when given (the place "<file>:<line>" of an error met in a file, or the
// system's reason), follows on a line of its own.
std::string ErrorBoxText(const std::string& message, const std::string& detail = std::string());

// The text of the error box for a memory that ran out.
inline constexpr char kOutOfMemoryText[] = "Za mało pamięci na te pliki";

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_ERROR_BOX_H_
