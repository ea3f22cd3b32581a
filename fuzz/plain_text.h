// The input files read the plain way, a byte at a time and with nothing
// fast about it: what the harnesses hold the readers' answers against.
#ifndef ZESTAWNICA_FUZZ_PLAIN_TEXT_H_
#define ZESTAWNICA_FUZZ_PLAIN_TEXT_H_

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zestawnica::plain {

// A line of a text and where in the text it starts.
struct Line {
  size_t offset;
  std::string_view text;  // without its break
};

// The lines of bytes: the text ends at its first NUL; a line ends at LF, CR
// or CR LF; a break at the very end starts no further line.
inline std::vector<Line> Lines(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    lines.push_back({start, text.substr(start, end - start)});
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// The size of the text of bytes: up to its first NUL.
inline size_t TextSize(std::string_view bytes) { return std::min(bytes.find('\0'), bytes.size()); }

// line without the bytes of value 32 or less at both ends.
inline std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= 32) line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32) line.remove_suffix(1);
  return line;
}

// line trimmed and without its double quotes, as every reader takes a line.
inline std::string Prepared(std::string_view line) {
  std::string prepared;
  for (const char c : Trimmed(line)) {
    if (c != '"') prepared += c;
  }
  return prepared;
}

// text cut at every comma into at most maximum fields (0: no limit), the
// last holding the rest of the text.
inline std::vector<std::string> Fields(const std::string& text, size_t maximum) {
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == ',' && (maximum == 0 || fields.size() < maximum)) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The index of the first line from first on whose trimmed text is marker.
inline std::optional<size_t> FindMarker(const std::vector<Line>& lines, size_t first, std::string_view marker) {
  for (size_t i = first; i < lines.size(); ++i) {
    if (Trimmed(lines[i].text) == marker) return i;
  }
  return std::nullopt;
}

// Where the sections of a points file start, as line indexes: the
// catalogue's end ("**"), none for a file that is no points file; the
// dictionaries' end ("****"), none when missing; the first record (the
// number of lines when no record follows).
struct Sections {
  std::optional<size_t> catalogue_end;
  std::optional<size_t> dictionaries_end;
  size_t first_record = 0;
};

inline Sections SectionsOf(const std::vector<Line>& lines) {
  Sections sections;
  sections.catalogue_end = FindMarker(lines, 0, "**");
  sections.first_record = lines.size();
  if (!sections.catalogue_end) return sections;
  sections.dictionaries_end = FindMarker(lines, *sections.catalogue_end + 1, "****");
  if (sections.dictionaries_end) sections.first_record = *sections.dictionaries_end + 1;
  return sections;
}

// text padded on the left with blanks to 10 bytes, as a code's key.
inline std::string CodeKey(const std::string& text) {
  return text.size() >= 10 ? text : std::string(10 - text.size(), ' ') + text;
}

}  // namespace zestawnica::plain

#endif  // ZESTAWNICA_FUZZ_PLAIN_TEXT_H_
