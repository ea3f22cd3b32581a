// The console: whether a person reads a standard stream, and text written
// there so that it shows as written.
#ifndef ZESTAWNICA_PLATFORM_CONSOLE_H_
#define ZESTAWNICA_PLATFORM_CONSOLE_H_

#include <ostream>

namespace zestawnica {

enum class StandardStream { kOutput, kError };

// Whether stream is a terminal (on Windows, a console).
bool IsTerminal(StandardStream stream);

// The stream that writes UTF-8 text to stream: a console shows its
// characters whatever its code page, and the escape that clears the rest
// of a line (ESC [ K) clears it; elsewhere the bytes go as they are.
std::ostream& TextStream(StandardStream stream);

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_CONSOLE_H_
