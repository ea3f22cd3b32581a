// Outside text (names from files and from the command line) made safe to
// show on a terminal: nothing in it can move the cursor, set a window's
// title or start a line of its own.
#ifndef ZESTAWNICA_TEXT_TERMINAL_SAFE_H_
#define ZESTAWNICA_TEXT_TERMINAL_SAFE_H_

#include <string>
#include <string_view>

#include "platform/path_separator.h"

namespace zestawnica {

// What begins an escape: the backslash, except where paths separate their
// folders with it (Windows), whose paths would show every separator
// doubled; there the caret, as the console's own shell escapes with it.
inline constexpr char kEscapeMark = kPathSeparator == '\\' ? '^' : '\\';

// utf8 with every byte that a terminal would not show as a character
// written as an escape, kEscapeMark followed by "n", "r", "t", "e" for
// ESC... and "ooo" in octal for any other control byte (C0, DEL, the C1
// controls' bytes) and for a byte that is not part of valid UTF-8; the
// mark itself is doubled, so that no escape can be mistaken for the text.
// Printable text, Polish letters among it, stays as it is.
std::string TerminalSafe(std::string_view utf8);

// TerminalSafe of each line of utf8, its CR LF line ends kept as they are:
// a report's text, made safe line by line for a terminal.
std::string TerminalSafeLines(std::string_view utf8);

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_TERMINAL_SAFE_H_
