#include "tally/tally.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "keys/collation.h"
#include "load/line_walker.h"
#include "text/pad_left.h"
#include "text/split_fields.h"
#include "text/text.h"

namespace zestawnica {

namespace {

// A field that names no code.
constexpr int32_t kNoCode = -1;

// Finds the codes of one ticked attribute by the values of its field.
// Values repeat from record to record, and the same bytes always find the
// same code, so the answers for short values are kept in a small table
// indexed by the value's bytes, asked before the dictionary.
class ValueLookup {
 public:
  explicit ValueLookup(AttributeEntry* entry) : entry_(entry) {
    seen_.fill(Seen{0, kNoValue, kNoCode});
  }

  AttributeEntry* entry() const { return entry_; }

  // The number in the dictionary of the code that value (a field as split)
  // names, or kNoCode when it names none or the attribute has no
  // dictionary.
  int32_t Find(std::string_view value) {
    if (value.size() >= 8) return FindInDictionary(value);
    return FindShort(value, word::LoadTail(value.data(), value.size(), 0));
  }

  // Find for a value whose bytes may be read past its end.
  int32_t Find(PaddedView value) {
    if (value.size() >= 8) return FindInDictionary(value);
    uint64_t bytes;
    std::memcpy(&bytes, value.data(), sizeof bytes);
    return FindShort(value, bytes & ((uint64_t{1} << (8 * value.size())) - 1));
  }

 private:
  struct Seen {
    uint64_t bytes;  // the value, zeros behind it
    size_t size;     // kNoValue while the place is empty
    int32_t code;
  };
  static constexpr int kSeenBits = 6;
  static constexpr size_t kNoValue = SIZE_MAX;

  // Find for a value of fewer than eight bytes, given as bytes with zeros
  // behind it.
  int32_t FindShort(std::string_view value, uint64_t bytes) {
    Seen& seen = seen_[(bytes * 0x9E3779B97F4A7C15ULL) >> (64 - kSeenBits)];
    if (seen.bytes != bytes || seen.size != value.size()) {
      seen = Seen{bytes, value.size(), FindInDictionary(value)};
    }
    return seen.code;
  }

  int32_t FindInDictionary(std::string_view value) {
    if (entry_->dictionary == nullptr) return kNoCode;
    PadLeftTo(value, kCodeWidth, ' ', &key_);
    return entry_->dictionary->Number(key_);
  }

  AttributeEntry* entry_;
  std::array<Seen, size_t{1} << kSeenBits> seen_;
  std::string key_;
};

// Reads point records as the tally sees them: the point number, and the
// code each ticked entry's field names.
class RecordReader {
 public:
  explicit RecordReader(Catalogue& catalogue) {
    for (int32_t position = 0; position < catalogue.Count(); ++position) {
      AttributeEntry& entry = catalogue.entry(position);
      if (entry.ticked) ticked_.emplace_back(position, ValueLookup(&entry));
    }
    // A record is split up to the last field read: the fields before the
    // last split are the same as when splitting into as many fields as the
    // catalogue has (or without limit, for an empty catalogue).
    const int32_t needed = (ticked_.empty() ? 0 : static_cast<int32_t>(ticked_.back().first)) + 2;
    maximum_ = catalogue.Count() > 0 ? std::min(catalogue.Count(), needed) : needed;
    fields_.resize(maximum_);
  }
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  size_t ticked() const { return ticked_.size(); }
  const AttributeEntry* entry(size_t ticked) const { return ticked_[ticked].second.entry(); }
  const std::string& name(size_t ticked) const { return entry(ticked)->name; }

  // Splits record, a line of a LineStore, and stores the code of each
  // ticked entry (its number in the entry's dictionary, or kNoCode) in
  // codes[0] to codes[ticked() - 1].
  // Returns the point number, a view into record or, when quotes were
  // removed, into this reader's storage until the next record.
  std::string_view Read(std::string_view record, int32_t* codes) {
    std::string_view number;
    if (ReadUsual(record, codes, &number)) return number;
    const size_t count = SplitFieldsInto(',', RemoveQuotes(Trim(record), &unquoted_), maximum_, fields_.data());
    for (size_t i = 0; i < ticked_.size(); ++i) {
      auto& [field, lookup] = ticked_[i];
      codes[i] = field < count ? lookup.Find(fields_[field]) : kNoCode;
    }
    return fields_[0];
  }

 private:
  static constexpr size_t kWindow = 64;
  static_assert(kWindow + 8 <= LineStore::kReadableFromLine);
  static constexpr size_t kBeyondWindow = SIZE_MAX;

  // Read for the usual record: the fields read lie in its first
  // kWindow bytes, with no quote among them and nothing to trim at the
  // record's start, nor at its end when a field read reaches it. One mask
  // finds every comma, and each value is read as one word: the bytes behind
  // a line may be read (LineStore). Returns false for any other record,
  // which is then read again.
  bool ReadUsual(std::string_view record, int32_t* codes, std::string_view* number) {
    const char* const p = record.data();
    const size_t n = record.size();
    if (n == 0 || static_cast<unsigned char>(p[0]) <= ' ') return false;
    // Whether the whole record lies in the window of kWindow bytes.
    const bool whole = n <= kWindow;
    if (whole && static_cast<unsigned char>(p[n - 1]) <= ' ') return false;
    const uint64_t in_window = n < kWindow ? (uint64_t{1} << n) - 1 : ~uint64_t{0};
    if ((ByteMask(p, '"') & in_window) != 0) return false;
    // Where the commas that end the fields lie, up to the last field, which
    // takes the rest of the record.
    const size_t last_field = static_cast<size_t>(maximum_) - 1;
    uint64_t commas = ByteMask(p, ',') & in_window;
    uint8_t comma_at[kWindow];
    size_t found = 0;
    for (; commas != 0 && found < last_field; commas &= commas - 1) {
      comma_at[found++] = static_cast<uint8_t>(__builtin_ctzll(commas));
    }
    // The end of field f, which the record has: its comma, or the end of
    // the record for the last field or the one behind the last comma.
    auto end_of = [&](size_t f) { return f < found ? comma_at[f] : whole ? n : kBeyondWindow; };
    const size_t number_end = end_of(0);
    if (number_end == kBeyondWindow) return false;
    *number = std::string_view(p, number_end);
    for (auto& [field, lookup] : ticked_) {
      if (field > found) {
        if (!whole) return false;
        *codes++ = kNoCode;  // the record has fewer fields
        continue;
      }
      const size_t end = end_of(field);
      if (end == kBeyondWindow) return false;
      const size_t start = field == 0 ? 0 : comma_at[field - 1] + 1;
      *codes++ = lookup.Find(
          PaddedView::FollowedBy<LineStore::kReadableFromLine>(std::string_view(p + start, end - start)));
    }
    return true;
  }

  // One bit per byte of the kWindow bytes at p that equals c.
  static uint64_t ByteMask(const char* p, char c) {
    uint64_t mask = 0;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi8(c);
    for (size_t i = 0; i < kWindow; i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      mask |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted))) << i;
    }
#else
    for (size_t i = 0; i < kWindow; ++i) mask |= static_cast<uint64_t>(p[i] == c) << i;
#endif
    return mask;
  }

  std::vector<std::pair<size_t, ValueLookup>> ticked_;  // field index, its codes
  int32_t maximum_;  // fields a record is split into
  std::vector<std::string_view> fields_;
  std::string unquoted_;
};

// The dictionaries of the ticked entries, in catalogue order (nullptr for
// an entry without one).
std::vector<CodeDictionary*> TickedDictionaries(const RecordReader& reader) {
  std::vector<CodeDictionary*> dictionaries;
  for (size_t i = 0; i < reader.ticked(); ++i) dictionaries.push_back(reader.entry(i)->dictionary.get());
  return dictionaries;
}

// Where a range of records is counted: the codes' own counters and the
// report.
class ReportSink {
 public:
  ReportSink(const RecordReader& reader, ReportFile& report)
      : dictionaries_(TickedDictionaries(reader)), report_(report) {}

  void Count(size_t ticked, int32_t code, const DistrictList& districts) {
    DistrictList& counts = dictionaries_[ticked]->ObjectByNumber(code).counts;
    for (const int32_t district : districts) ++counts[district];
  }
  void Line(std::initializer_list<std::string_view> pieces) { report_.WriteLine(pieces); }

 private:
  std::vector<CodeDictionary*> dictionaries_;
  ReportFile& report_;
};

// Where a range of records counted beside another goes: counters per
// ticked entry, code and district, and report lines, all added to the
// codes' counters and the report at the end.
class SideSink {
 public:
  SideSink(const RecordReader& reader, int32_t district_count)
      : district_count_(district_count), dictionaries_(TickedDictionaries(reader)) {
    for (const CodeDictionary* dictionary : dictionaries_) {
      counts_.emplace_back(dictionary == nullptr ? 0 : size_t(dictionary->Count()) * district_count, 0);
    }
  }

  void Count(size_t ticked, int32_t code, const DistrictList& districts) {
    int32_t* row = counts_[ticked].data() + size_t(code) * district_count_;
    for (const int32_t district : districts) ++row[district];
  }
  void Line(std::initializer_list<std::string_view> pieces) { AppendReportLine(&lines_, pieces); }

  void AddTo(ReportFile& report) {
    for (size_t i = 0; i < dictionaries_.size(); ++i) {
      if (dictionaries_[i] == nullptr) continue;
      const int32_t* row = counts_[i].data();
      dictionaries_[i]->ForEach([&](std::string_view, CodeEntry& dane) {
        for (int32_t district = 0; district < district_count_; ++district) dane.counts[district] += row[district];
        row += district_count_;
      });
    }
    report.WriteLines(lines_);
  }

 private:
  const int32_t district_count_;
  std::vector<CodeDictionary*> dictionaries_;
  std::vector<std::vector<int32_t>> counts_;
  std::string lines_;
};

// Counts the records from the walker's position up to byte end of the text
// into sink, reporting each record's offset to progress; returns the walker
// on the line behind the last record counted.
template <typename Sink>
LineWalker TallyRange(LineWalker lines, size_t end, const PointMembership& points, RecordReader& reader,
                      Sink& sink, Progress& progress) {
  std::vector<int32_t> codes(reader.ticked());
  while (lines.offset() < end && !lines.AtEnd()) {
    progress.SetPosition(static_cast<int64_t>(lines.offset()));
    const std::string_view record = lines.Read();
    const std::string_view number = reader.Read(record, codes.data());
    const DistrictList* districts = points.Find(number);
    if (districts == nullptr) {
      sink.Line({record});
      continue;
    }
    for (size_t i = 0; i < reader.ticked(); ++i) {
      if (codes[i] == kNoCode) {
        sink.Line({record, kBadValue, reader.name(i)});
      } else {
        sink.Count(i, codes[i], *districts);
      }
    }
  }
  return lines;
}

}  // namespace

void ResetCounts(Catalogue& catalogue, int32_t district_count) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    AttributeEntry& entry = catalogue.entry(position);
    if (!entry.ticked || entry.dictionary == nullptr) continue;
    entry.dictionary->ForEach([&](std::string_view, CodeEntry& dane) {
      dane.counts.assign(district_count, 0);
    });
  }
}

void TallyPoints(WorkingData& data, const PointMembership& points, int32_t district_count,
                 ReportFile& report, Progress& progress, size_t parallel_from) {
  // The records are read in order, so the store needs no index: the walk
  // passes the lines before the cursor to find where the records start.
  LineWalker lines(data.point_lines);
  lines.Skip(data.line_cursor);
  const size_t size = data.point_lines.Bytes().size();
  progress.SetPosition(static_cast<int64_t>(lines.offset()));
  progress.SetMaximum(static_cast<int32_t>(size));
  if (lines.AtEnd()) return;
  RecordReader reader(data.catalogue);
  ReportSink direct(reader, report);
  const size_t first = lines.offset();
  const size_t middle =
      size - first < parallel_from ? size : LineStartBehind(data.point_lines, first + (size - first) / 2);
  if (middle == size) {
    lines = TallyRange(lines, size, points, reader, direct, progress);
    data.line_cursor = static_cast<int32_t>(lines.position());
    return;
  }

  // The second half is counted beside the first, into counters and report
  // lines of its own, added behind the first half's. Each record is a line:
  // the second half starts at any line.
  SideSink side(reader, district_count);
  int64_t second_lines = 0;
  std::future<void> second_half = std::async(std::launch::async, [&] {
    RecordReader side_reader(data.catalogue);
    Progress silent(nullptr);
    const LineWalker end = TallyRange(LineWalker(data.point_lines, middle), size, points, side_reader, side, silent);
    second_lines = end.position();
  });
  progress.SetMaximum(static_cast<int32_t>(middle));
  lines = TallyRange(lines, middle, points, reader, direct, progress);
  second_half.get();
  // A NUL that ends the text before the middle leaves nothing to the
  // second half.
  if (lines.offset() == middle) {
    side.AddTo(report);
    data.line_cursor = static_cast<int32_t>(lines.position() + second_lines);
  } else {
    data.line_cursor = static_cast<int32_t>(lines.position());
  }
}

}  // namespace zestawnica
