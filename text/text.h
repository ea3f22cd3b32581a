// Small helpers on code page 1250 texts: trimming, removing double quotes
// and whole-number conversion, by the rules the input files are read with.
#ifndef ZESTAWNICA_TEXT_TEXT_H_
#define ZESTAWNICA_TEXT_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_masks.h"

namespace zestawnica {

// The position of the first byte c in text at or after from, or npos.
inline size_t FindByte(std::string_view text, char c, size_t from = 0) {
  size_t i = from;
  for (; i + 16 <= text.size(); i += 16) {
    const uint32_t found = ByteBlock<16>(text.data() + i).Equal(c);
    if (found != 0) return i + __builtin_ctz(found);
  }
  for (; i < text.size(); ++i) {
    if (text[i] == c) return i;
  }
  return std::string_view::npos;
}

// The text without the bytes of value 32 or less (blanks, control
// characters) at both ends. Bytes above 127 stay.
inline std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

// The text with every double quote (byte 34) removed; nothing else changes.
// Returns text itself when it holds no quote, else a view of *storage,
// which receives the unquoted copy.
std::string_view RemoveQuotesSlow(std::string_view text, std::string* storage);
inline std::string_view RemoveQuotes(std::string_view text, std::string* storage) {
  if (text.find('"') == std::string_view::npos) return text;
  return RemoveQuotesSlow(text, storage);
}

// Converts a text to a 32-bit signed integer. Accepted: leading blanks
// (byte 32 only), then an optional sign and decimal digits, or, unsigned, a
// hexadecimal number after "$", "x", "X", "0x" or "0X" (up to 32 bits, read
// as two's complement). Nothing may follow. Throws ConvertError otherwise,
// and for a decimal value outside the 32-bit range.
int32_t StrToIntSlow(std::string_view text);
inline int32_t StrToInt(std::string_view text) {
  // The usual count: one or two plain digits.
  const unsigned first = static_cast<unsigned char>(text.empty() ? 0 : text[0]) - '0';
  if (text.size() == 1 && first < 10) return static_cast<int32_t>(first);
  if (text.size() == 2 && first < 10 && static_cast<unsigned>(text[1] - '0') < 10) {
    return static_cast<int32_t>(first * 10 + (text[1] - '0'));
  }
  return StrToIntSlow(text);
}

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_TEXT_H_
