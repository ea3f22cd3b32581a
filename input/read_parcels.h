// Reading the parcels file into the district index and the point membership.
#ifndef ZESTAWNICA_INPUT_READ_PARCELS_H_
#define ZESTAWNICA_INPUT_READ_PARCELS_H_

#include "data/line_store.h"
#include "data/progress.h"
#include "data/working_data.h"

namespace zestawnica {

// Files of this many lines or more are read by two threads, a part each.
inline constexpr int32_t kParallelParcelLines = 1 << 16;

// Reads the parcel records of lines: a header whose text before the first
// "-" is the district number, a line not read, a count line N, N point
// lines whose text before the first blank is the point number, and a last
// line not read. Numbers each new district (padded to 4 bytes) in order of
// first appearance into districts, and gives every point number in points
// the ascending indexes of its districts, each once, with no limit on
// their number. Throws IndexError for a record cut short and ConvertError
// for a count line that is no whole number (the first in the file),
// leaving both stores partly filled.
// From parallel_from lines on, a second thread reads the records of the
// second half of the file into points.second, with district numbers of its
// own, settled at the end; what Find and the districts tell is the same.
// Reports to progress the header's line index before each record of the
// first half, and that half's end as maximum (the whole file's when read by
// one thread).
void ReadParcels(const LineStore& lines, DistrictIndex& districts, PointMembership& points,
                 Progress& progress, int32_t parallel_from = kParallelParcelLines);

}  // namespace zestawnica

#endif  // ZESTAWNICA_INPUT_READ_PARCELS_H_
