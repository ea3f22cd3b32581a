// What a tally of the point records found: the counts of each ticked
// attribute by code and district, and the records it could not count.
#ifndef ZESTAWNICA_TALLY_TALLY_RESULT_H_
#define ZESTAWNICA_TALLY_TALLY_RESULT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zestawnica {

// The counts of one ticked attribute.
struct AttributeCounts {
  int32_t attribute = 0;  // its position in the catalogue
  // counts[code * district_count + district]: the records in district
  // whose value names code, by its number in the attribute's dictionary.
  // Empty for an attribute without a dictionary. 64 bits wide: a points
  // file past 4 GiB may hold more than 2^31 - 1 records of one district.
  std::vector<int64_t> counts;
};

// A record that the report lists: one that lies in no parcel, or one whose
// value of a ticked attribute names no code of it (one line for each such
// attribute).
struct DiagnosticLine {
  static constexpr int32_t kNoParcel = -1;
  // Why the value of a point in a parcel was not counted.
  enum class Fault : uint8_t {
    kNotACode,      // the field names no code (or its attribute has no dictionary)
    kMissingField,  // the record ends before the attribute's field
  };

  std::string_view record;  // a line of the points text, which must stay loaded
  int32_t attribute;        // the catalogue position of the bad value's attribute, or kNoParcel
  Fault fault = Fault::kNotACode;  // for a bad value
};

struct TallyResult {
  TallyResult() = default;
  TallyResult(const TallyResult&) = delete;
  TallyResult& operator=(const TallyResult&) = delete;
  TallyResult(TallyResult&&) = default;
  TallyResult& operator=(TallyResult&&) = default;

  // The count of code (its number in the dictionary) of ticked attribute
  // (its place in attributes) in district.
  int64_t Count(size_t ticked, int32_t code, int32_t district) const {
    return attributes[ticked].counts[static_cast<size_t>(code) * district_count + district];
  }

  int64_t records = 0;  // the point records read, placed or not
  int32_t district_count = 0;
  std::vector<AttributeCounts> attributes;  // the ticked attributes, in catalogue order
  std::vector<DiagnosticLine> diagnostics;  // in record order
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_TALLY_TALLY_RESULT_H_
