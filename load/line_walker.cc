#include "load/line_walker.h"

#include <algorithm>

#include "platform/byte_masks.h"
#include "text/error.h"

namespace zestawnica {

void LineWalker::ThrowOutOfBounds(int64_t position, size_t offset) {
  IndexError error(position);
  error.set_offset(offset);
  throw error;
}

size_t LineWalker::LineLength(const char* begin, size_t rest) {
  // Sixteen bytes at a time, beyond the end of the text too: a break found
  // there is the end of the text.
  for (size_t i = 0; i < rest; i += 16) {
    const ByteBlock<16> block(begin + i);
    const uint32_t found = block.Equal('\n') | block.Equal('\r') | block.Equal('\0');
    if (found != 0) return std::min<size_t>(i + __builtin_ctz(found), rest);
  }
  return rest;
}

int64_t LineNumberAt(const LoadedText& text, size_t offset) { return LineNumbersAt(text, {offset}).front(); }

std::vector<int64_t> LineNumbersAt(const LoadedText& text, const std::vector<size_t>& offsets) {
  std::vector<int64_t> numbers;
  numbers.reserve(offsets.size());
  LineWalker walker(text);
  for (const size_t offset : offsets) {
    while (walker.offset() < offset && !walker.AtEnd()) walker.Skip(1);
    numbers.push_back(walker.position() + 1);
  }
  return numbers;
}

size_t LineStartBehind(const LoadedText& text, size_t from) {
  // The rest of the line that from lies in is read as a line: the walker
  // then stands where the next one starts.
  LineWalker walker(text, from);
  walker.Skip(1);
  return walker.AtEnd() ? text.Bytes().size() : walker.offset();
}

}  // namespace zestawnica
