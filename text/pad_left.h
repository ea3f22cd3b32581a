// Right-aligning a text in a field by putting a fill character in front.
#ifndef ZESTAWNICA_TEXT_PAD_LEFT_H_
#define ZESTAWNICA_TEXT_PAD_LEFT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zestawnica {

// Stores in *out the text with fill put in front until it is width bytes
// long. A text of width bytes or more, or a width of 0 or less, gives the
// text unchanged: it is never cut. Reuses *out's storage.
inline void PadLeftTo(std::string_view text, int32_t width, char fill, std::string* out) {
  const size_t padding =
      width > 0 && text.size() < static_cast<size_t>(width) ? width - text.size() : 0;
  out->assign(padding, fill);
  out->append(text);
}

// The text padded on the left with fill to width bytes, as PadLeftTo.
inline std::string PadLeft(std::string_view text, int32_t width, char fill) {
  std::string out;
  PadLeftTo(text, width, fill, &out);
  return out;
}

// key without the fill put in front of it to pad it (PadLeft's fill of
// blanks); a blank behind it is part of the key and stays.
inline std::string_view Unpadded(std::string_view key) {
  const size_t start = key.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : key.substr(start);
}

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_PAD_LEFT_H_
