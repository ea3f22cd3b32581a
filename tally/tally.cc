#include "tally/tally.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "keys/collation.h"
#include "load/line_walker.h"
#include "platform/byte_masks.h"
#include "text/pad_left.h"
#include "text/padded_view.h"
#include "text/split_fields.h"
#include "text/text.h"

namespace zestawnica {

namespace {

// A field that names no code.
constexpr int32_t kNoCode = -1;
// A field the record does not reach.
constexpr int32_t kNoField = -2;

// Finds the codes of one ticked attribute by the values of its field.
// Values repeat from record to record, and the same bytes always find the
// same code, so the answers for short values are kept in a small table
// indexed by the value's bytes, asked before the dictionary.
class ValueLookup {
 public:
  explicit ValueLookup(const AttributeEntry* entry) : entry_(entry) {
    seen_.fill(Seen{0, kNoValue, kNoCode});
  }

  const AttributeEntry* entry() const { return entry_; }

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

  const AttributeEntry* entry_;
  std::array<Seen, size_t{1} << kSeenBits> seen_;
  std::string key_;
};

// Reads point records as the tally sees them: the point number, and the
// code each ticked entry's field names.
class RecordReader {
 public:
  explicit RecordReader(const Catalogue& catalogue) {
    for (int32_t position = 0; position < catalogue.Count(); ++position) {
      const AttributeEntry& entry = catalogue.entry(position);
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
  // The catalogue position of the ticked entry numbered ticked.
  int32_t position(size_t ticked) const { return static_cast<int32_t>(ticked_[ticked].first); }
  const AttributeEntry* entry(size_t ticked) const { return ticked_[ticked].second.entry(); }

  // Splits record, a line of a LoadedText, and stores the code of each
  // ticked entry (its number in the entry's dictionary, kNoCode, or
  // kNoField when the record ends before the entry's field) in
  // codes[0] to codes[ticked() - 1].
  // Returns the point number, a view into record or, when quotes were
  // removed, into this reader's storage until the next record.
  std::string_view Read(std::string_view record, int32_t* codes) {
    std::string_view number;
    if (ReadUsual(record, codes, &number)) return number;
    const size_t count = SplitFieldsInto(',', RemoveQuotes(Trim(record), &unquoted_), maximum_, fields_.data());
    for (size_t i = 0; i < ticked_.size(); ++i) {
      auto& [field, lookup] = ticked_[i];
      codes[i] = field < count ? lookup.Find(fields_[field]) : kNoField;
    }
    return fields_[0];
  }

 private:
  static constexpr size_t kWindow = 64;
  static_assert(kWindow + 8 <= LoadedText::kReadableFromLine);
  static constexpr size_t kBeyondWindow = SIZE_MAX;

  // Read for the usual record: the fields read lie in its first
  // kWindow bytes, with no quote among them and nothing to trim at the
  // record's start, nor at its end when a field read reaches it. One mask
  // finds every comma, and each value is read as one word: the bytes behind
  // a line may be read (LoadedText). Returns false for any other record,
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
        *codes++ = kNoField;  // the record has fewer fields
        continue;
      }
      const size_t end = end_of(field);
      if (end == kBeyondWindow) return false;
      const size_t start = field == 0 ? 0 : comma_at[field - 1] + 1;
      *codes++ = lookup.Find(
          PaddedView::FollowedBy<LoadedText::kReadableFromLine>(std::string_view(p + start, end - start)));
    }
    return true;
  }

  // One bit per byte of the kWindow bytes at p that equals c.
  static uint64_t ByteMask(const char* p, char c) { return ByteBlock<kWindow>(p).Equal(c); }

  std::vector<std::pair<size_t, ValueLookup>> ticked_;  // field index, its codes
  int32_t maximum_;  // fields a record is split into
  std::vector<std::string_view> fields_;
  std::string unquoted_;
};

// A result for the ticked entries of reader with every count zero.
TallyResult EmptyResult(const RecordReader& reader, int32_t district_count) {
  TallyResult result;
  result.district_count = district_count;
  for (size_t i = 0; i < reader.ticked(); ++i) {
    const CodeDictionary* dictionary = reader.entry(i)->dictionary.get();
    const size_t codes = dictionary == nullptr ? 0 : static_cast<size_t>(dictionary->Count());
    result.attributes.push_back(AttributeCounts{reader.position(i), std::vector<int64_t>(codes * district_count, 0)});
  }
  return result;
}

// Adds the counts of later, the result of the records behind those of
// result, to result's, and its diagnostic lines behind result's.
void AddBehind(TallyResult& result, const TallyResult& later) {
  for (size_t i = 0; i < result.attributes.size(); ++i) {
    std::vector<int64_t>& counts = result.attributes[i].counts;
    const std::vector<int64_t>& more = later.attributes[i].counts;
    for (size_t at = 0; at < counts.size(); ++at) counts[at] += more[at];
  }
  result.diagnostics.insert(result.diagnostics.end(), later.diagnostics.begin(), later.diagnostics.end());
  result.records += later.records;
}

// Counts the records from the walker's position up to byte end of the text
// into result, made by EmptyResult for reader, reporting each record's
// offset to progress; returns the walker on the line behind the last
// record counted.
LineWalker TallyRange(LineWalker lines, size_t end, const Parcels& parcels, RecordReader& reader,
                      TallyResult& result, Progress& progress) {
  std::vector<int32_t> codes(reader.ticked());
  std::vector<int64_t*> counts;  // of each ticked entry
  for (AttributeCounts& attribute : result.attributes) counts.push_back(attribute.counts.data());
  const size_t district_count = static_cast<size_t>(result.district_count);
  while (lines.offset() < end && !lines.AtEnd()) {
    progress.SetPosition(static_cast<int64_t>(lines.offset()));
    const std::string_view record = lines.Read();
    ++result.records;
    const std::string_view number = reader.Read(record, codes.data());
    const DistrictList* districts = parcels.Find(number);
    if (districts == nullptr) {
      result.diagnostics.push_back(DiagnosticLine{record, DiagnosticLine::kNoParcel});
      continue;
    }
    for (size_t i = 0; i < reader.ticked(); ++i) {
      if (codes[i] < 0) {
        result.diagnostics.push_back(DiagnosticLine{
            record, reader.position(i),
            codes[i] == kNoField ? DiagnosticLine::Fault::kMissingField : DiagnosticLine::Fault::kNotACode});
        continue;
      }
      int64_t* row = counts[i] + static_cast<size_t>(codes[i]) * district_count;
      for (const int32_t district : *districts) ++row[district];
    }
  }
  return lines;
}

}  // namespace

TallyResult TallyPoints(const LoadedText& point_lines, const Catalogue& catalogue, const Parcels& parcels,
                        Progress& progress, const TallyOptions& options) {
  LineWalker lines(point_lines, catalogue.first_record());
  const size_t size = point_lines.Bytes().size();
  // The range first: a bar drops a position outside its range.
  progress.SetMaximum(static_cast<int64_t>(size));
  progress.SetPosition(static_cast<int64_t>(lines.offset()));
  RecordReader reader(catalogue);
  TallyResult result = EmptyResult(reader, parcels.district_count());
  if (lines.AtEnd()) return result;
  const size_t first = lines.offset();
  const size_t middle =
      size - first < options.two_threads_from ? size : LineStartBehind(point_lines, first + (size - first) / 2);
  if (middle == size) {
    TallyRange(lines, size, parcels, reader, result, progress);
    return result;
  }

  // The second half is counted beside the first, into a result of its own
  // that the second thread makes (so that neither thread writes to memory
  // next to what the other writes), added behind the first half's. Each
  // record is a line: the second half starts at any line.
  std::future<TallyResult> second_half = std::async(std::launch::async, [&] {
    RecordReader second_reader(catalogue);
    TallyResult second = EmptyResult(second_reader, parcels.district_count());
    Progress silent(nullptr);
    TallyRange(LineWalker(point_lines, middle), size, parcels, second_reader, second, silent);
    return second;
  });
  progress.SetMaximum(static_cast<int64_t>(middle));
  lines = TallyRange(lines, middle, parcels, reader, result, progress);
  const TallyResult second = second_half.get();
  // A NUL that ends the text before the middle leaves nothing to the
  // second half.
  if (lines.offset() == middle) AddBehind(result, second);
  return result;
}

}  // namespace zestawnica
