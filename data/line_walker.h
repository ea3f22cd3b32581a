// Reading the lines of a line store in order, each line's end found as it
// is read: a store read this way needs no index of its line starts.
#ifndef ZESTAWNICA_DATA_LINE_WALKER_H_
#define ZESTAWNICA_DATA_LINE_WALKER_H_

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "data/line_store.h"

namespace zestawnica {

class LineWalker {
 public:
  // Before line 0 of lines, whose content must stay while the walker reads.
  explicit LineWalker(const LineStore& lines) : text_(lines.Text()) {}

  // Before the line of lines that starts at byte offset of its text,
  // counting positions from 0 there.
  LineWalker(const LineStore& lines, size_t offset) : text_(lines.Text()), offset_(offset) {}

  // The position of the line that Read gives next.
  int64_t position() const { return position_; }

  // Where in the text the line that Read gives next starts; the size of the
  // text or more when that line is past the last one.
  size_t offset() const { return offset_; }

  // The line at position(), as LineStore::Line gives it, and moves past it.
  // Throws IndexError for a position past the last line.
  std::string_view Read() {
    if (offset_ >= text_.size()) ThrowOutOfBounds(position_);
    ++position_;
    return NextLine();
  }

  // Moves past count lines without reading them; positions past the last
  // line are passed too, only reading there fails.
  void Skip(int64_t count) {
    for (; count > 0 && offset_ < text_.size(); --count, ++position_) NextLine();
    if (count > 0) position_ += count;
  }

 private:
  [[noreturn]] static void ThrowOutOfBounds(int64_t position);

  // The line that starts at offset_, offset_ then moved behind its break.
  std::string_view NextLine() {
    const char* const begin = text_.data() + offset_;
    const size_t rest = text_.size() - offset_;
    const size_t length = LineLength(begin, rest);
    offset_ += length + 1;
    if (length + 1 < rest && begin[length] == '\r' && begin[length + 1] == '\n') ++offset_;
    return std::string_view(begin, length);
  }

  // The length of the line at begin, rest bytes before the end of the text:
  // up to its first CR or LF, or the end of the text. The usual line is
  // found in one block of 32 bytes, read also beyond the end of the text,
  // where the store leaves bytes that may be read but mean nothing.
  static size_t LineLength(const char* begin, size_t rest) {
#ifdef __SSE2__
    static_assert(LineStore::kReadableFromLine >= 32);
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + 16));
    const uint32_t found =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(low, lf), _mm_cmpeq_epi8(low, cr))) |
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(high, lf), _mm_cmpeq_epi8(high, cr))) << 16;
    if (found != 0) return std::min<size_t>(__builtin_ctz(found), rest);
    if (rest <= 32) return rest;
#endif
    return LongLineLength(begin, rest);
  }
  // LineLength for a line not ended within its first 32 bytes.
  static size_t LongLineLength(const char* begin, size_t rest);

  std::string_view text_;
  int64_t position_ = 0;
  size_t offset_ = 0;  // where the line at position_ starts
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_DATA_LINE_WALKER_H_
