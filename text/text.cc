/*
 * Holds the general cases behind the inline helpers: RemoveQuotes comes here once it has found a
 * quote, and StrToInt for anything but one or two plain digits.
 */
#include "text/text.h"

#include "text/error.h"

namespace zestawnica {

// The result views *storage, so it lasts until storage is next changed; text must not itself view
// storage, which is emptied first.
std::string_view RemoveQuotesSlow(std::string_view text, std::string* storage) {
  storage->clear();
  for (char c : text) {
    if (c != '"') storage->push_back(c);
  }
  return *storage;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the hexadecimal prefix at the start of digits, 0 when none.
size_t HexPrefixLength(std::string_view digits) {
  if (digits.starts_with("0x") || digits.starts_with("0X")) return 2;
  if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) return 1;
  return 0;
}

}  // namespace

int32_t StrToIntSlow(std::string_view text) {
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);

  const size_t prefix = HexPrefixLength(rest);
  if (prefix != 0) {
    rest.remove_prefix(prefix);
    // Errors carry the whole text, leading blanks included, not the part left in rest.
    if (rest.empty()) throw ConvertError(std::string(text));
    uint64_t value = 0;
    for (char c : rest) {
      const int digit = HexDigit(c);
      if (digit < 0) throw ConvertError(std::string(text));
      value = value * 16 + digit;
      // Checked after each digit, so value stays below 2^36 and cannot wrap however long the text
      // is, while leading zeros cost nothing. "$FFFFFFFF" passes and becomes -1.
      if (value > 0xFFFFFFFFu) throw ConvertError(std::string(text));
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }

  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) throw ConvertError(std::string(text));
  // The negative side reaches one further, so "-2147483648" is accepted; the 64-bit value is
  // negated before it is narrowed.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') throw ConvertError(std::string(text));
    value = value * 10 + (c - '0');
    if (value > limit) throw ConvertError(std::string(text));
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace zestawnica
