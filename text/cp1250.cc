/*
 * Translates between code page 1250 and UTF-8 and folds letter case through tables indexed by the
 * byte. Decoding looks each byte up in kToUtf16. Encoding and folding take one UTF-8 sequence at a
 * time and find its byte in a map inverted from that same table.
 */
#include "text/cp1250.h"

#include <unordered_map>

namespace zestawnica {

namespace {

#include "text/cp1250_table.inc"

// The byte of each character of the code page.
const std::unordered_map<char32_t, unsigned char>& FromUnicode() {
  // Built on the first call and then shared; a local static is initialized once even when threads
  // race to it.
  static const std::unordered_map<char32_t, unsigned char> from_unicode = [] {
    std::unordered_map<char32_t, unsigned char> map;
    // emplace keeps an existing entry, so the lowest byte would win if two mapped to one
    // character.
    for (int byte = 0; byte < 256; ++byte) map.emplace(kToUtf16[byte], static_cast<unsigned char>(byte));
    return map;
  }();
  return from_unicode;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes reach up to U+FFFF: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes the UTF-8 sequence at text[i], advancing i; nullopt when invalid.
std::optional<char32_t> NextUtf8(std::string_view text, size_t& i) {
  const unsigned char lead = text[i];
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
             : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return std::nullopt;
  // The mask drops the length marker from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = text[i + k];
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Reached only on success, so a failed call leaves i at the sequence's start.
  i += length;
  return c;
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char byte : bytes) AppendUtf8(kToUtf16[byte], out);
  return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8) {
  const auto& from_unicode = FromUnicode();
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, i);
    if (!c) return std::nullopt;
    const auto found = from_unicode.find(*c);
    if (found == from_unicode.end()) return std::nullopt;
    out += static_cast<char>(found->second);
  }
  return out;
}

std::string FoldCase(std::string_view utf8) {
  const auto& from_unicode = FromUnicode();
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const size_t start = i;
    const std::optional<char32_t> c = NextUtf8(utf8, i);
    if (!c) {
      out += utf8.substr(start);  // not UTF-8: kept as it stands
      break;
    }
    const auto found = from_unicode.find(*c);
    // A character outside the code page is copied as its own bytes, so it never ends the folding.
    out += found == from_unicode.end() ? utf8.substr(start, i - start) : kFoldedUtf8[found->second];
  }
  return out;
}

}  // namespace zestawnica
