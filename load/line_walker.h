// Reading the lines of a loaded text in order, each line's end found as it
// is read: the text needs no index of its line starts, nor needs to know
// beforehand where it ends. What a line is lives here alone: a line ends at
// LF, CR or CR LF (an LF followed by a CR being two breaks), and a NUL byte
// ends the text.
#ifndef ZESTAWNICA_LOAD_LINE_WALKER_H_
#define ZESTAWNICA_LOAD_LINE_WALKER_H_

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "load/loaded_text.h"
#include "platform/byte_masks.h"

namespace zestawnica {

class LineWalker {
 public:
  // Before line 0 of text, whose content must stay while the walker reads.
  explicit LineWalker(const LoadedText& text) : text_(text.Bytes()) {}

  // Before the line of text that starts at byte offset of it, counting
  // positions from 0 there.
  LineWalker(const LoadedText& text, size_t offset) : text_(text.Bytes()), offset_(offset) {}

  // The position of the line that Read gives next.
  int64_t position() const { return position_; }

  // Where in the text the line that Read gives next starts; once AtEnd, the
  // size of the text or more.
  size_t offset() const { return offset_; }

  // Where in the text line starts, a line this walker has read.
  size_t OffsetOf(std::string_view line) const { return static_cast<size_t>(line.data() - text_.data()); }

  // Whether the walker is past the last line: Read would fail.
  bool AtEnd() { return PastText(); }

  // The line at position(), without its break, and moves past it. Throws
  // IndexError for a position past the last line, its offset() set to
  // offset().
  std::string_view Read() {
    CheckReadable();
    return NextLine();
  }

  // Read, also finding byte c where it is cheap to: *at is where c first
  // occurs in the line when that is within the line's first kSeen bytes,
  // and npos otherwise (c may still occur further on).
  static constexpr size_t kSeen = 32;
  std::string_view Read(char c, size_t* at) {
    CheckReadable();
    return NextLine<true>(c, at);
  }

  // Moves past count lines without reading them; positions past the last
  // line are passed too, only reading there fails. Returns whether all
  // count lines were lines of the text.
  bool Skip(int64_t count) {
    for (; count > 0 && !PastText(); --count, ++position_) NextLine();
    position_ += count;
    return count == 0;
  }

 private:
  [[noreturn]] static void ThrowOutOfBounds(int64_t position, size_t offset);

  // Whether offset_ lies past the text: behind the bytes, or at a NUL, which
  // ends the text there.
  bool PastText() {
    if (offset_ >= text_.size()) return true;
    if (text_[offset_] != '\0') return false;
    text_ = text_.substr(0, offset_);
    return true;
  }

  // Throws IndexError when position() is past the last line; counts the
  // line read otherwise.
  void CheckReadable() {
    if (PastText()) ThrowOutOfBounds(position_, offset_);
    ++position_;
  }

  // The line that starts at offset_, offset_ then moved behind its break.
  std::string_view NextLine() {
    size_t unused;
    return NextLine<false>(0, &unused);
  }
  // NextLine, with kFind also setting *at as Read(c, at) does.
  template <bool kFind>
  std::string_view NextLine(char c, size_t* at) {
    const char* const begin = text_.data() + offset_;
    const size_t rest = text_.size() - offset_;
    // The usual line ends within its first 64 bytes, read also beyond the
    // end of the text, where the loaded text leaves bytes that may be read but
    // mean nothing: the second 32 only when the first hold no control
    // byte. One mask finds the bytes up to CR (LF and NUL among them), and
    // the first of them is then told apart: LF, CR or CR LF end the line
    // here; any other goes the long way, as do lines of 63 bytes or more
    // and the last line. Branches, not arithmetic: predicted, they keep the
    // next line's start off the wait for the bytes.
    static_assert(LoadedText::kReadableFromLine >= 64);
    const ByteBlock<32> first(begin);
    uint64_t controls = first.AtMost('\r');
    if ((controls & 0x7FFFFFFF) == 0) controls |= uint64_t{ByteBlock<32>(begin + 32).AtMost('\r')} << 32;
    const uint32_t length = __builtin_ctzll(controls | uint64_t{1} << 63);
    const char ends = begin[length];
    if (length < 63 && length < rest && (ends == '\n' || ends == '\r')) {
      if constexpr (kFind) {
        const uint32_t in_line = length >= kSeen ? ~uint32_t{0} : (uint32_t{1} << length) - 1;
        const uint32_t hits = first.Equal(c) & in_line;
        *at = hits != 0 ? __builtin_ctz(hits) : std::string_view::npos;
      }
      if (ends == '\r' && begin[length + 1] == '\n' && length + 1 < rest) {
        offset_ += length + 2;
      } else {
        offset_ += length + 1;
      }
      return std::string_view(begin, length);
    }
    const size_t line_length = LineLength(begin, rest);
    // A NUL ends the text behind this line.
    if (line_length < rest && begin[line_length] == '\0') text_ = text_.substr(0, offset_ + line_length);
    if constexpr (kFind) *at = std::string_view(begin, std::min(line_length, kSeen)).find(c);
    const bool cr_lf = line_length + 1 < rest && begin[line_length] == '\r' && begin[line_length + 1] == '\n';
    offset_ += line_length + 1 + static_cast<size_t>(cr_lf);
    return std::string_view(begin, line_length);
  }

  // The length of the line at begin, rest bytes before the end of the
  // bytes: up to its first CR, LF or NUL, or the end of the bytes.
  static size_t LineLength(const char* begin, size_t rest);

  std::string_view text_;
  int64_t position_ = 0;
  size_t offset_ = 0;  // where the line at position_ starts
};

// The number, from 1, of the line of text that starts at byte offset, as a
// walker from line 0 counts the lines up to there: one more than the line
// breaks before offset. An offset at or past the end of the text names the
// line behind the last one. Reads the text up to offset: for errors, not for
// runs.
int64_t LineNumberAt(const LoadedText& text, size_t offset);

// LineNumberAt for each of offsets, which must not decrease, read in one
// pass up to the last of them: for the lines a run lists, once it is done.
std::vector<int64_t> LineNumbersAt(const LoadedText& text, const std::vector<size_t>& offsets);

// Where the first line that starts behind byte from of text starts, as a
// walker from line 0 finds it unless a NUL ends the text before; the size
// of text's bytes when no line starts there.
size_t LineStartBehind(const LoadedText& text, size_t from);

}  // namespace zestawnica

#endif  // ZESTAWNICA_LOAD_LINE_WALKER_H_
