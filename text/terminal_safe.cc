/*
 * Walks a byte string once and either copies or escapes what it meets. Printable ASCII goes
 * straight through, a byte from 0x80 up is first tried as the lead of a whole UTF-8 sequence, and
 * whatever is left becomes an escape of a single byte. TerminalSafeLines cuts its text at CR LF
 * pairs, sends the pieces between them through the same walk and puts the pairs back unescaped.
 */
#include "text/terminal_safe.h"

#include <algorithm>
#include <cstdint>

namespace zestawnica {

namespace {

// Three digits are written even for small values, so a digit that follows in the text cannot be
// read as part of the escape: 0x9B gives 2, 3, 3 and 0x07 gives 0, 0, 7.
void AppendOctal(std::string& out, unsigned char byte) {
  out += kEscapeMark;
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

// The letter that stands for a control byte after the escape mark, or 0.
char EscapeLetter(unsigned char byte) {
  switch (byte) {
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    case 0x1B:
      return 'e';
    default:
      return '\0';
  }
}

// The length of the valid UTF-8 sequence at the start of text, or 0.
size_t SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length;
  uint32_t code;
  // 0xC0 and 0xC1 could begin only overlong two-byte forms, so leaving them out here lets the
  // overlong test below deal with lengths 3 and 4 alone.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // Must come before the loop, which reads length bytes without looking at the end of text.
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Decoded values are checked because well-formed bytes can still carry a refused code: E0 80 80
  // decodes to 0, below 0x800, and C2 9B to 0x9B, a C1 control.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool c1_control = code >= 0x80 && code <= 0x9F;
  if (overlong || surrogate || code > 0x10FFFF || c1_control) return 0;
  return length;
}

}  // namespace

std::string TerminalSafe(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != kEscapeMark) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    if (byte >= 0x80) {
      // On 0 just this one byte is escaped, and the next is tried afresh as a possible lead, so
      // valid text after a broken byte is kept.
      if (const size_t length = SequenceLength(utf8.substr(i)); length != 0) {
        out.append(utf8.substr(i, length));
        i += length;
        continue;
      }
    }
    if (byte == kEscapeMark) {
      out.append(2, kEscapeMark);
    } else if (const char letter = EscapeLetter(byte); letter != '\0') {
      out += kEscapeMark;
      out += letter;
    } else {
      AppendOctal(out, byte);
    }
    ++i;
  }
  return out;
}

std::string TerminalSafeLines(std::string_view utf8) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::string out;
  out.reserve(utf8.size());
  for (size_t start = 0; start < utf8.size();) {
    // Without a further CR LF, find gives npos and min turns it into the size; start then lands
    // past the end and the loop stops.
    const size_t end = std::min(utf8.find(kLineEnd, start), utf8.size());
    out += TerminalSafe(utf8.substr(start, end - start));
    if (end < utf8.size()) out += kLineEnd;
    start = end + kLineEnd.size();
  }
  return out;
}

}  // namespace zestawnica
