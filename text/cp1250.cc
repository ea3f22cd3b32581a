#include "text/cp1250.h"

#include <unicode/ucnv.h>

#include <array>
#include <cstdlib>
#include <unordered_map>

namespace zestawnica {

namespace {

struct Tables {
  std::array<char16_t, 256> to_utf16{};
  std::unordered_map<char32_t, unsigned char> from_unicode;

  Tables() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1250", &status);
    if (U_FAILURE(status)) std::abort();  // ICU's data always holds this code page
    for (int byte = 0; byte < 256; ++byte) {
      const char in = static_cast<char>(byte);
      UChar out[4];
      status = U_ZERO_ERROR;
      ucnv_toUChars(converter, out, 4, &in, 1, &status);
      to_utf16[byte] = U_SUCCESS(status) ? out[0] : static_cast<char16_t>(byte);
      from_unicode.emplace(to_utf16[byte], static_cast<unsigned char>(byte));
    }
    ucnv_close(converter);
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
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
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = text[i + k];
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  i += length;
  return c;
}

}  // namespace

const char16_t* Cp1250Table() { return GetTables().to_utf16.data(); }

std::string Cp1250ToUtf8(std::string_view bytes) {
  const char16_t* table = Cp1250Table();
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char byte : bytes) AppendUtf8(table[byte], out);
  return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view utf8) {
  const auto& from_unicode = GetTables().from_unicode;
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

}  // namespace zestawnica
