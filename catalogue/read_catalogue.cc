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
// Reads lines from the walker's position, the line at data.line_cursor, up to
// and over the line that is end once trimmed, calling read_line(line) for
// each line before it, trimmed, and leaves data.line_cursor behind that
// line; without that line, one past the end of data.point_lines.
template <typename ReadLine>
void ReadSection(WorkingData& data, LineWalker& lines, std::string_view end, ReadLine&& read_line) {
  bool ended = false;
  while (!ended && !lines.AtEnd()) {
    const std::string_view line = Trim(lines.Read());
    ended = line == end;
    if (!ended) read_line(line);
  }
  if (!ended) lines.Skip(1);
  data.line_cursor = lines.position();
}

// Reads the catalogue lines up to the "**" line.
void ReadSection1(WorkingData& data, LineWalker& lines, std::vector<std::string_view>& fields) {
  std::string unquoted;
  ReadSection(data, lines, kCatalogueEnd, [&](std::string_view line) {
    SplitFields(",", RemoveQuotes(line, &unquoted), 4, &fields);
    const int32_t position = data.catalogue.Append(fields[0]);
    data.catalogue.entry(position).enabled = fields.size() >= 3 && fields[2] == "5";
  });
}

// Reads the dictionary lines up to the "****" line.
void ReadSection2(WorkingData& data, LineWalker& lines, std::vector<std::string_view>& fields) {
  std::string unquoted;
  std::string current_name;
  CodeDictionary* dictionary = nullptr;  // of the current run, when it found an entry
  std::string key;
  ReadSection(data, lines, kDictionariesEnd, [&](std::string_view line) {
    SplitFields(",", RemoveQuotes(line, &unquoted), 4, &fields);
    if (fields[0] != current_name) {
      current_name = fields[0];
      dictionary = nullptr;
      const int32_t position = data.catalogue.FindName(current_name);
      if (position >= 0) {
        auto fresh = std::make_unique<CodeDictionary>();
        PadLeftTo("0", kCodeWidth, ' ', &key);
        fresh->Add(key, CodeEntry{});
        dictionary = fresh.get();
        data.catalogue.entry(position).dictionary = std::move(fresh);
      }
    }
    if (dictionary == nullptr || fields.size() < 2) return;
    PadLeftTo(fields[1], kCodeWidth, ' ', &key);
    dictionary->Add(key, CodeEntry{fields.size() >= 3 ? std::string(fields[2]) : std::string(), {}});
  });
}

}  // namespace

void ReadCatalogue(WorkingData& data, const std::function<void()>& section1_read) {
  std::vector<std::string_view> fields;
  data.catalogue.Clear();
  data.line_cursor = 0;
  // The sections are read in order, so the store needs no index.
  LineWalker lines(data.point_lines);
  ReadSection1(data, lines, fields);
  if (section1_read) section1_read();
  ReadSection2(data, lines, fields);
}

}  // namespace zestawnica
