/*
 * Asks the descriptor whether a stream is a terminal, and hands out the C++ streams for text
 * unconverted.
 */
#include "platform/console.h"

#include <unistd.h>

#include <iostream>

namespace zestawnica {

bool IsTerminal(StandardStream stream) {
  return ::isatty(stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO) != 0;
}

std::ostream& TextStream(StandardStream stream) { return stream == StandardStream::kOutput ? std::cout : std::cerr; }

}  // namespace zestawnica
