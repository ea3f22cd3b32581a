// The points file reader on arbitrary bytes, held against the file read
// the plain way (fuzz/plain_text.h): a text without its "**" line is
// refused as no points file, and only such a text; any other gives one
// entry per catalogue line with its name and enabled flag, the
// dictionaries of the last run of lines naming each entry, and the
// records starting behind the "****" line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/read_catalogue.h"
#include "fuzz/plain_text.h"
#include "load/loaded_text.h"

namespace {

using zestawnica::plain::Fields;
using zestawnica::plain::Prepared;

// The code keys of the dictionary each entry should own: the keys of the
// last run of dictionary lines naming it ("0" first), none for an entry no
// run found.
std::vector<std::optional<std::vector<std::string>>> PlainDictionaries(
    const std::vector<zestawnica::plain::Line>& lines, const zestawnica::plain::Sections& sections,
    const std::vector<std::string>& names) {
  std::vector<std::optional<std::vector<std::string>>> dictionaries(names.size());
  const size_t end = sections.dictionaries_end.value_or(lines.size());
  std::string current_name;
  std::vector<std::string>* current = nullptr;
  for (size_t i = *sections.catalogue_end + 1; i < end; ++i) {
    const std::vector<std::string> fields = Fields(Prepared(lines[i].text), 4);
    if (fields[0] != current_name) {
      current_name = fields[0];
      current = nullptr;
      for (size_t entry = 0; entry < names.size() && current == nullptr; ++entry) {
        if (names[entry] != current_name) continue;
        dictionaries[entry] = std::vector<std::string>{zestawnica::plain::CodeKey("0")};
        current = &*dictionaries[entry];
      }
    }
    if (current != nullptr && fields.size() >= 2) current->push_back(zestawnica::plain::CodeKey(fields[1]));
  }
  return dictionaries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::vector<zestawnica::plain::Line> lines = zestawnica::plain::Lines(input);
  const zestawnica::plain::Sections sections = zestawnica::plain::SectionsOf(lines);
  zestawnica::LoadedText point_lines;
  // Loaded as a points file is: not looked at until read.
  point_lines.LoadBytes(input);
  zestawnica::Catalogue catalogue;
  try {
    catalogue = zestawnica::ReadCatalogue(point_lines);
  } catch (const zestawnica::NotPointsFileError&) {
    if (sections.catalogue_end) __builtin_trap();
    return 0;
  }
  if (!sections.catalogue_end) __builtin_trap();

  if (catalogue.Count() != static_cast<int32_t>(*sections.catalogue_end)) __builtin_trap();
  std::vector<std::string> names;
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const std::vector<std::string> fields = Fields(Prepared(lines[position].text), 4);
    const zestawnica::AttributeEntry& entry = catalogue.entry(position);
    if (entry.name != fields[0] || entry.ticked) __builtin_trap();
    if (entry.enabled != (fields.size() >= 3 && fields[2] == "5")) __builtin_trap();
    names.push_back(fields[0]);
  }

  // The records start at the line behind "****", or past the text.
  if (sections.first_record < lines.size() ? catalogue.first_record() != lines[sections.first_record].offset
                                           : catalogue.first_record() < zestawnica::plain::TextSize(input)) {
    __builtin_trap();
  }

  const auto dictionaries = PlainDictionaries(lines, sections, names);
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const zestawnica::CodeDictionary* dictionary = catalogue.entry(position).dictionary.get();
    if ((dictionary != nullptr) != dictionaries[position].has_value()) __builtin_trap();
    if (dictionary == nullptr) continue;
    const std::vector<std::string>& keys = *dictionaries[position];
    // Every code of the run is found; the keys held are codes of the run,
    // spelt as the first of their equals was, in order and once each.
    for (const std::string& key : keys) {
      if (dictionary->Find(key) == nullptr) __builtin_trap();
    }
    dictionary->ForEachInOrder([&](std::string_view key, const std::string& description) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) __builtin_trap();
      if (dictionary->Find(key) != &description) __builtin_trap();
    });
  }
  return 0;
}
