// Small helpers on code page 1250 texts: trimming, removing double quotes
// and whole-number conversion, by the rules the input files are read with.
#ifndef ZESTAWNICA_FUNKCJE_TEXT_H_
#define ZESTAWNICA_FUNKCJE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zestawnica {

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
int32_t StrToInt(std::string_view text);

}  // namespace zestawnica

#endif  // ZESTAWNICA_FUNKCJE_TEXT_H_
