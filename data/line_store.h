// The lines of one input file, read whole into one buffer and kept as views
// into it, in file order, positions from 0.
#ifndef ZESTAWNICA_DATA_LINE_STORE_H_
#define ZESTAWNICA_DATA_LINE_STORE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zestawnica {

class LineStore {
 public:
  LineStore() = default;
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  // Empties the store, then reads the whole file file_name into it. Throws
  // LoadError, with the operating system's reason, when the file cannot be
  // opened or read; the store is then empty.
  void Load(const std::string& file_name);

  // Replaces the content by the lines of bytes, as Load does for a file.
  void LoadBytes(std::string_view bytes);

  // Removes every line and releases the buffer.
  void Clear();

  int32_t Count() const { return static_cast<int32_t>(lines_.size()); }

  // The line at position, without its line break. Throws IndexError for a
  // position outside 0 to Count() - 1.
  std::string_view Line(int64_t position) const {
    if (position < 0 || position >= static_cast<int64_t>(lines_.size())) ThrowOutOfBounds(position);
    return lines_[position];
  }

  // Cuts text into lines, each ending at CR LF, CR or LF (an LF followed by
  // a CR being two breaks); a last line without a break is a line, a break
  // at the very end adds none. A NUL byte ends the text.
  static std::vector<std::string_view> SplitLines(std::string_view text);

 private:
  [[noreturn]] static void ThrowOutOfBounds(int64_t position);

  std::unique_ptr<char[]> buffer_;
  std::vector<std::string_view> lines_;  // views into buffer_
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_DATA_LINE_STORE_H_
