// Counting the point records per district and code.
#ifndef ZESTAWNICA_TALLY_TALLY_H_
#define ZESTAWNICA_TALLY_TALLY_H_

#include <cstdint>
#include <string_view>

#include "load/progress.h"
#include "app/working_data.h"
#include "parcels/parcels.h"
#include "report/report_file.h"

namespace zestawnica {

// The text between a record and the attribute name in the report line of
// a value that is not a code: " błedna wartość " in code page 1250.
inline constexpr std::string_view kBadValue = " b\xB3" "edna warto\x9C\xE6 ";

// Gives every code of every ticked entry district_count zeroed counters.
void ResetCounts(Catalogue& catalogue, int32_t district_count);

// Records from this many bytes on are counted by two threads, a half each.
inline constexpr size_t kParallelTallyBytes = size_t{1} << 20;

// Walks the point records from data.line_cursor to the end of
// data.point_lines, leaving the cursor there. A record whose point (field 1,
// quotes removed) is in points adds 1, for every district of the point, to
// the counters of each ticked attribute's code that its field (padded to 10
// bytes) matches, sized by ResetCounts for district_count districts; a
// field that matches no code, is missing, or belongs to an attribute
// without a dictionary gives the report line: record, then kBadValue, then
// the attribute's name. A record whose point is not in points gives its raw
// line alone. Shows progress over the bytes of the file: the first record's
// offset, the file's size as the maximum, and each record's offset before
// it is read (from parallel_from bytes of records on, a second thread
// counts the second half, and only the first half is shown, its end as the
// maximum). Reads the lines in order, so data.point_lines needs no index
// (LineStore::Index::kWhenFirstRead). Throws what writing the report throws.
void TallyPoints(WorkingData& data, const PointMembership& points, int32_t district_count,
                 ReportFile& report, Progress& progress, size_t parallel_from = kParallelTallyBytes);

}  // namespace zestawnica

#endif  // ZESTAWNICA_TALLY_TALLY_H_
