/*
 * Cleans a text into a sheet name in steps, then claims it through one set of case-folded names,
 * which the constructor seeds with the reserved ones. Each claim lasts, so the order of calls
 * decides which text gets a number.
 */
#include "report/sheet_names.h"

#include <string>

#include "text/cp1250.h"

namespace zestawnica {

namespace {

// The first count characters of the UTF-8 text, whole.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t characters = 0; at < text.size(); ++at) {
    // Continuation bytes are not counted, and the loop stops at the lead byte after the last
    // wanted character, so none is split.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == count) break;
  }
  return text.substr(0, at);
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

SheetNames::SheetNames(std::initializer_list<std::string_view> reserved) {
  for (const std::string_view name : reserved) Take(std::string(name));
}

bool SheetNames::Take(const std::string& name) {
  return taken_.insert(FoldCase(name)).second;
}

std::string SheetNames::Name(std::string_view text) {
  std::string base;
  for (const char c : text) {
    const bool refused = static_cast<unsigned char>(c) < 0x20 || c == 0x7F || std::string_view("[]:*?/\\").find(c) !=
                                                                                  std::string_view::npos;
    base += refused ? '_' : c;
  }
  if (base.empty()) base = "Arkusz";
  // Cut before the apostrophes are checked, as the cut can leave one at the end.
  base = FirstCharacters(base, kLongestSheetName);
  if (base.front() == '\'') base.front() = '_';
  if (base.back() == '\'') base.back() = '_';
  if (Take(base)) return base;
  for (int number = 2;; ++number) {
    const std::string suffix = " (" + std::to_string(number) + ")";
    // " (2)" leaves 27 characters of base, " (10)" only 26.
    const std::string name = FirstCharacters(base, kLongestSheetName - CharacterCount(suffix)) + suffix;
    if (Take(name)) return name;
  }
}

}  // namespace zestawnica
