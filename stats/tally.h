// Counting the point records per district and code.
#ifndef ZESTAWNICA_STATS_TALLY_H_
#define ZESTAWNICA_STATS_TALLY_H_

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/large_pages.h"
#include "data/progress.h"
#include "data/working_data.h"
#include "stats/report_file.h"

namespace zestawnica {

// The text between a record and the attribute name in the report line of
// a value that is not a code: " błedna wartość " in code page 1250.
inline constexpr std::string_view kBadValue = " b\xB3" "edna warto\x9C\xE6 ";

// Gives every code of every ticked entry district_count zeroed counters.
void ResetCounts(Catalogue& catalogue, int32_t district_count);

// The codes that the ticked entries' fields of point records name, found
// ahead of the tally: they do not depend on the parcels, so they can be
// found on another thread while the parcels are read.
class PointCodes {
 public:
  // None found ahead.
  PointCodes() = default;
  PointCodes(const PointCodes&) = delete;
  PointCodes& operator=(const PointCodes&) = delete;
  PointCodes(PointCodes&&) = default;
  PointCodes& operator=(PointCodes&&) = default;

  // Finds the point numbers and codes of the records of data.PointLines
  // from data.LineCursor on, as many as fit in about limit bytes, stopping
  // early when stop becomes true. Changes nothing in data, so it may run
  // while another thread reads data or works on other stores.
  static PointCodes Find(WorkingData& data, size_t limit, const std::atomic<bool>& stop);

  // Whether the record at line was found ahead: its point number, within
  // the record itself, and its code per ticked entry in catalogue order
  // (the code's number in the entry's dictionary, or -1 for none).
  bool Covers(int64_t line) const {
    return line >= first_ && line - first_ < static_cast<int64_t>(numbers_.size()) &&
           numbers_[line - first_] != kReadAgain;
  }
  std::string_view Number(int64_t line, std::string_view record) const {
    const uint32_t place = numbers_[line - first_];
    return record.substr(place >> 16, place & kMaxPlace);
  }
  const int32_t* Codes(int64_t line) const { return codes_.data() + (line - first_) * ticked_; }

 private:
  // Where the point number lies in the record: its offset in the high 16
  // bits, its size in the low ones.
  static constexpr uint32_t kMaxPlace = 0xFFFF;
  // A record to be read again: longer than kMaxPlace, or whose number is
  // no part of it once its quotes are removed.
  static constexpr uint32_t kReadAgain = UINT32_MAX;

  int64_t first_ = 0;
  size_t ticked_ = 0;
  UninitializedLargeVector<uint32_t> numbers_;
  UninitializedLargeVector<int32_t> codes_;
};

// Records from this many on are counted by two threads, a half each.
inline constexpr int32_t kParallelTallyRecords = 1 << 15;

// Walks the point records from data.LineCursor to the end of
// data.PointLines, leaving the cursor there. A record whose point (field 1,
// quotes removed) is in points adds 1, for every district of the point, to
// the counters of each ticked attribute's code that its field (padded to 10
// bytes) matches, sized by ResetCounts for district_count districts; a
// field that matches no code, is missing, or belongs to an attribute
// without a dictionary gives the report line: record, then kBadValue, then
// the attribute's name. A record whose point is not in points gives its raw
// line alone. Records that ahead covers are not read again. Reports the
// record to progress before each record (from parallel_from records on, a
// second thread counts the second half, and only the first half is
// reported, its end as the maximum). Throws what writing the report throws.
void TallyPoints(WorkingData& data, const PointMembership& points, int32_t district_count,
                 const PointCodes& ahead, ReportFile& report, Progress& progress,
                 int32_t parallel_from = kParallelTallyRecords);

}  // namespace zestawnica

#endif  // ZESTAWNICA_STATS_TALLY_H_
