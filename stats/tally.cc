#include "stats/tally.h"

#include <string>
#include <vector>

#include "funkcje/pad_left.h"
#include "funkcje/split_string.h"
#include "funkcje/text.h"

namespace zestawnica {

namespace {

constexpr int32_t kCodeWidth = 10;
constexpr int32_t kLookAhead = 8;

}  // namespace

void ResetCounts(Catalogue& catalogue, int32_t district_count) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    AttributeEntry& entry = catalogue.entry(position);
    if (!entry.ticked || entry.dictionary == nullptr) continue;
    entry.dictionary->ForEach([&](const std::string&, TDane& dane) {
      dane.Counts.assign(district_count, 0);
    });
  }
}

void TallyPoints(WorkingData& data, const PointMembership& points, ReportFile& report,
                 Progress& progress) {
  const int32_t field_count = data.catalogue.Count();
  std::vector<std::pair<size_t, AttributeEntry*>> ticked;  // field index, entry
  for (int32_t position = 0; position < field_count; ++position) {
    AttributeEntry& entry = data.catalogue.entry(position);
    if (entry.ticked) ticked.emplace_back(position, &entry);
  }

  std::vector<std::string_view> fields;
  std::string unquoted;
  std::string key;
  for (; data.LineCursor < data.PointLines.Count(); ++data.LineCursor) {
    progress.SetPosition(data.LineCursor);
    // Point lookups miss the cache; asking for a later record's point now
    // overlaps the misses. A quoted point number is only a worse guess.
    if (data.LineCursor + kLookAhead < data.PointLines.Count()) {
      const std::string_view later = Trim(data.PointLines.Line(data.LineCursor + kLookAhead));
      points.Prefetch(later.substr(0, later.find(',')));
    }
    const std::string_view record = data.PointLines.Line(data.LineCursor);
    SplitFields(",", RemoveQuotes(Trim(record), &unquoted), field_count, &fields);
    const TaSL* districts = points.Find(fields[0]);
    if (districts == nullptr) {
      report.WriteLine({record});
      continue;
    }
    for (const auto& [field, entry] : ticked) {
      TDane* dane = nullptr;
      if (field < fields.size() && entry->dictionary != nullptr) {
        PadLeftTo(fields[field], kCodeWidth, ' ', &key);
        dane = entry->dictionary->Find(key);
      }
      if (dane == nullptr) {
        report.WriteLine({record, kBadValue, entry->name});
        continue;
      }
      for (const int32_t district : *districts) ++dane->Counts[district];
    }
  }
}

}  // namespace zestawnica
