/*
 * Fills the catalogue and its dictionaries from the points lines in one pass. Both section readers
 * share data.LineCursor: each stops on its marker without passing it, and ReadCatalogue steps over
 * it. The catalogue has to come first, since a dictionary is attached to an entry looked up by
 * name.
 */
#include "input/read_catalogue.h"

#include <string>
#include <string_view>
#include <vector>

#include "funkcje/pad_left.h"
#include "funkcje/split_string.h"
#include "funkcje/text.h"

namespace zestawnica {

namespace {

constexpr std::string_view kCatalogueEnd = "**";
constexpr std::string_view kDictionariesEnd = "****";
constexpr int32_t kCodeWidth = 10;

// Reads catalogue lines from data.LineCursor up to the "**" line.
void ReadSection1(WorkingData& data, std::vector<std::string_view>& fields) {
  std::string unquoted;
  for (; data.LineCursor < data.PointLines.Count(); ++data.LineCursor) {
    const std::string_view line = Trim(data.PointLines.Line(data.LineCursor));
    if (line == kCatalogueEnd) break;
    SplitFields(",", RemoveQuotes(line, &unquoted), 4, &fields);
    const int32_t position = data.catalogue.Append(fields[0]);
    // A line of one or two fields leaves the entry disabled; "K1,Roads,5" enables it.
    data.catalogue.entry(position).enabled = fields.size() >= 3 && fields[2] == "5";
  }
}

// Reads dictionary lines from data.LineCursor up to the "****" line.
void ReadSection2(WorkingData& data, std::vector<std::string_view>& fields) {
  std::string unquoted;
  std::string current_name;
  CodeDictionary* dictionary = nullptr;  // of the current run, when it found an entry
  std::string key;
  for (; data.LineCursor < data.PointLines.Count(); ++data.LineCursor) {
    const std::string_view line = Trim(data.PointLines.Line(data.LineCursor));
    if (line == kDictionariesEnd) break;
    SplitFields(",", RemoveQuotes(line, &unquoted), 4, &fields);
    // A change of name starts a new run, so with runs A, B, A the second A run replaces the
    // dictionary of the first.
    if (fields[0] != current_name) {
      current_name = fields[0];
      dictionary = nullptr;
      const int32_t position = data.catalogue.FindName(current_name);
      if (position >= 0) {
        auto fresh = std::make_unique<CodeDictionary>();
        PadLeftTo("0", kCodeWidth, ' ', &key);
        fresh->Add(key, TDane{});
        // The plain pointer stays good after the move below, which hands over ownership and does
        // not move the object.
        dictionary = fresh.get();
        data.catalogue.entry(position).dictionary = std::move(fresh);
      }
    }
    if (dictionary == nullptr || fields.size() < 2) continue;
    PadLeftTo(fields[1], kCodeWidth, ' ', &key);
    dictionary->Add(key, TDane{fields.size() >= 3 ? std::string(fields[2]) : std::string(), {}});
  }
}

}  // namespace

void ReadCatalogue(WorkingData& data, const std::function<void()>& section1_read) {
  std::vector<std::string_view> fields;
  data.catalogue.Clear();
  data.LineCursor = 0;
  ReadSection1(data, fields);
  // Without a "**" line the cursor stands at Count() here and goes past it, so the second loop
  // reads nothing.
  ++data.LineCursor;
  if (section1_read) section1_read();
  ReadSection2(data, fields);
  ++data.LineCursor;
}

}  // namespace zestawnica
