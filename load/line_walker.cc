#include "load/line_walker.h"

#include "text/error.h"

namespace zestawnica {

void LineWalker::ThrowOutOfBounds(int64_t position) { throw IndexError(position); }

size_t LineWalker::LineLength(const char* begin, size_t rest) {
  size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time, beyond the end of the text too: a break found
  // there is the end of the text.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i nul = _mm_setzero_si128();
  for (; i < rest; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr));
    const unsigned found = _mm_movemask_epi8(_mm_or_si128(breaks, _mm_cmpeq_epi8(block, nul)));
    if (found != 0) return std::min<size_t>(i + __builtin_ctz(found), rest);
  }
  return rest;
#else
  while (i < rest && begin[i] != '\n' && begin[i] != '\r' && begin[i] != '\0') ++i;
  return i;
#endif
}

size_t LineStartBehind(const LoadedText& text, size_t from) {
  // The rest of the line that from lies in is read as a line: the walker
  // then stands where the next one starts.
  LineWalker walker(text, from);
  walker.Skip(1);
  return walker.AtEnd() ? text.Bytes().size() : walker.offset();
}

}  // namespace zestawnica
