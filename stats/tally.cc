#include "stats/tally.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/collation.h"
#include "funkcje/pad_left.h"
#include "funkcje/split_string.h"
#include "funkcje/text.h"

namespace zestawnica {

namespace {

constexpr int32_t kCodeWidth = 10;

// Finds the code records of one ticked attribute by the values of its
// field. Values repeat from record to record, and the same bytes always
// find the same record, so the answers for short values are kept in a
// small table indexed by the value's bytes, asked before the dictionary.
class ValueLookup {
 public:
  explicit ValueLookup(AttributeEntry* entry) : entry_(entry) {
    seen_.fill(Seen{0, kNoValue, nullptr});
  }

  AttributeEntry* entry() const { return entry_; }

  // The record of the code that value (a field as split) names, or nullptr
  // when it names none or the attribute has no dictionary.
  TDane* Find(std::string_view value) {
    if (value.size() >= 8) return FindInDictionary(value);
    const uint64_t bytes = word::LoadTail(value.data(), value.size(), 0);
    Seen& seen = seen_[(bytes * 0x9E3779B97F4A7C15ULL) >> (64 - kSeenBits)];
    if (seen.bytes != bytes || seen.size != value.size()) {
      seen = Seen{bytes, value.size(), FindInDictionary(value)};
    }
    return seen.dane;
  }

 private:
  struct Seen {
    uint64_t bytes;  // the value, zeros behind it
    size_t size;     // kNoValue while the place is empty
    TDane* dane;
  };
  static constexpr int kSeenBits = 6;
  static constexpr size_t kNoValue = SIZE_MAX;

  TDane* FindInDictionary(std::string_view value) {
    if (entry_->dictionary == nullptr) return nullptr;
    PadLeftTo(value, kCodeWidth, ' ', &key_);
    return entry_->dictionary->Find(key_);
  }

  AttributeEntry* entry_;
  std::array<Seen, size_t{1} << kSeenBits> seen_;
  std::string key_;
};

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
  std::vector<std::pair<size_t, ValueLookup>> ticked;  // field index, its codes
  for (int32_t position = 0; position < field_count; ++position) {
    AttributeEntry& entry = data.catalogue.entry(position);
    if (entry.ticked) ticked.emplace_back(position, ValueLookup(&entry));
  }

  std::vector<std::string_view> fields;
  std::string unquoted;
  for (; data.LineCursor < data.PointLines.Count(); ++data.LineCursor) {
    progress.SetPosition(data.LineCursor);
    const std::string_view record = data.PointLines.Line(data.LineCursor);
    SplitFields(",", RemoveQuotes(Trim(record), &unquoted), field_count, &fields);
    const TaSL* districts = points.Find(fields[0]);
    if (districts == nullptr) {
      report.WriteLine({record});
      continue;
    }
    for (auto& [field, codes] : ticked) {
      TDane* dane = field < fields.size() ? codes.Find(fields[field]) : nullptr;
      if (dane == nullptr) {
        report.WriteLine({record, kBadValue, codes.entry()->name});
        continue;
      }
      for (const int32_t district : *districts) ++dane->Counts[district];
    }
  }
}

}  // namespace zestawnica
