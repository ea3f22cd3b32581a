// Reading the parcels file into the district index and the point membership.
#ifndef ZESTAWNICA_PARCELS_READ_PARCELS_H_
#define ZESTAWNICA_PARCELS_READ_PARCELS_H_

#include "load/loaded_text.h"
#include "load/progress.h"
#include "parcels/parcels.h"

namespace zestawnica {

// Files of this many bytes or more are read by two threads, a part each.
inline constexpr size_t kParallelParcelBytes = size_t{1} << 20;

// Reads the parcel records of lines: a header whose text before the first
// "-" is the district number, a line not read, a count line N, N point
// lines whose text before the first blank is the point number, and a last
// line not read. Numbers each new district (padded to 4 bytes) in order of
// first appearance into districts, and gives every point number in points
// the ascending indexes of its districts, each once, with no limit on
// their number. Throws IndexError for a record cut short and ConvertError
// for a count line that is no whole number (the first in the file),
// leaving both stores partly filled.
// From parallel_from bytes on, a second thread reads the records from where
// the second half likely starts into points.second, with district numbers
// of its own, settled at the end; they count when the first half's last
// record ends right there, and this thread reads on otherwise. What Find,
// the districts and the errors tell is the same as from one thread.
// Reports to progress where in the text each record read by this thread
// starts, before reading it, and, when read by two threads, the first
// half's end as the maximum. Reads the lines in order, so lines needs no
// index of its line starts (LineStore::Index::kWhenFirstRead).
void ReadParcels(const LineStore& lines, DistrictIndex& districts, PointMembership& points,
                 Progress& progress, size_t parallel_from = kParallelParcelBytes);

}  // namespace zestawnica

#endif  // ZESTAWNICA_PARCELS_READ_PARCELS_H_
