// Counting the point records per district and code.
#ifndef ZESTAWNICA_STATS_TALLY_H_
#define ZESTAWNICA_STATS_TALLY_H_

#include <cstdint>
#include <string_view>

#include "data/progress.h"
#include "data/working_data.h"
#include "stats/report_file.h"

namespace zestawnica {

// The text between a record and the attribute name in the report line of
// a value that is not a code: " błedna wartość " in code page 1250.
inline constexpr std::string_view kBadValue = " b\xB3" "edna warto\x9C\xE6 ";

// Gives every code of every ticked entry district_count zeroed counters.
void ResetCounts(Catalogue& catalogue, int32_t district_count);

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
// line alone. Reports the record to progress before each record (from
// parallel_from records on, a second thread counts the second half, and
// only the first half is reported, its end as the maximum). Throws what
// writing the report throws.
void TallyPoints(WorkingData& data, const PointMembership& points, int32_t district_count,
                 ReportFile& report, Progress& progress,
                 int32_t parallel_from = kParallelTallyRecords);

}  // namespace zestawnica

#endif  // ZESTAWNICA_STATS_TALLY_H_
