#include "catalogue/read_catalogue.h"

#include <string>
#include <string_view>
#include <vector>

#include "load/line_walker.h"
#include "text/pad_left.h"
#include "text/split_fields.h"
#include "text/text.h"

namespace zestawnica {

namespace {

constexpr std::string_view kCatalogueEnd = "**";
constexpr std::string_view kDictionariesEnd = "****";

// Reads lines from the walker's position up to and over the line that is
// end once trimmed, calling read_line(line) for each line before it,
// trimmed; without that line, the walker ends past the end of the text.
// Returns whether the end line was met.
template <typename ReadLine>
bool ReadSection(LineWalker& lines, std::string_view end, ReadLine&& read_line) {
  bool ended = false;
  while (!ended && !lines.AtEnd()) {
    const std::string_view line = Trim(lines.Read());
    ended = line == end;
    if (!ended) read_line(line);
  }
  return ended;
}

// Reads the catalogue lines up to the "**" line; returns whether it was met.
bool ReadSection1(Catalogue& catalogue, LineWalker& lines, std::vector<std::string_view>& fields) {
  std::string unquoted;
  return ReadSection(lines, kCatalogueEnd, [&](std::string_view line) {
    SplitFields(",", RemoveQuotes(line, &unquoted), 4, &fields);
    const int32_t position = catalogue.Append(fields[0]);
    catalogue.entry(position).enabled = fields.size() >= 3 && fields[2] == "5";
  });
}

// Reads the dictionary lines up to the "****" line.
void ReadSection2(Catalogue& catalogue, LineWalker& lines, std::vector<std::string_view>& fields) {
  std::string unquoted;
  std::string current_name;
  CodeDictionary* dictionary = nullptr;  // of the current run, when it found an entry
  std::string key;
  ReadSection(lines, kDictionariesEnd, [&](std::string_view line) {
    SplitFields(",", RemoveQuotes(line, &unquoted), 4, &fields);
    if (fields[0] != current_name) {
      current_name = fields[0];
      dictionary = nullptr;
      const int32_t position = catalogue.FindName(current_name);
      if (position >= 0) {
        auto fresh = std::make_unique<CodeDictionary>();
        PadLeftTo("0", kCodeWidth, ' ', &key);
        fresh->Add(key, std::string());
        dictionary = fresh.get();
        catalogue.entry(position).dictionary = std::move(fresh);
      }
    }
    if (dictionary == nullptr || fields.size() < 2) return;
    PadLeftTo(fields[1], kCodeWidth, ' ', &key);
    dictionary->Add(key, fields.size() >= 3 ? std::string(fields[2]) : std::string());
  });
}

}  // namespace

NotPointsFileError::NotPointsFileError() : Error("brak wiersza „**”, który kończy listę atrybutów") {}

Catalogue ReadCatalogue(const LoadedText& point_lines,
                        const std::function<void(const Catalogue&)>& entries_read) {
  Catalogue catalogue;
  std::vector<std::string_view> fields;
  LineWalker lines(point_lines);
  if (!ReadSection1(catalogue, lines, fields)) throw NotPointsFileError();
  if (entries_read) entries_read(catalogue);
  ReadSection2(catalogue, lines, fields);
  catalogue.set_first_record(lines.offset());
  return catalogue;
}

}  // namespace zestawnica
