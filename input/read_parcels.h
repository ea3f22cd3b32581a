// Reading the parcels file into the district index and the point membership.
#ifndef ZESTAWNICA_INPUT_READ_PARCELS_H_
#define ZESTAWNICA_INPUT_READ_PARCELS_H_

#include "data/line_store.h"
#include "data/progress.h"
#include "data/working_data.h"

namespace zestawnica {

// Reads the parcel records of lines: a header whose text before the first
// "-" is the district number, a line not read, a count line N, N point
// lines whose text before the first blank is the point number, and a last
// line not read. Numbers each new district (padded to 4 bytes) in order of
// first appearance into districts, and gives every point number in points
// the ascending indexes of its districts, each once, with no limit on
// their number. Reports the header's line index to progress before each
// record. Throws IndexError for a record cut short and ConvertError for a
// count line that is no whole number, leaving both stores partly filled.
void ReadParcels(const LineStore& lines, DistrictIndex& districts, PointMembership& points,
                 Progress& progress);

}  // namespace zestawnica

#endif  // ZESTAWNICA_INPUT_READ_PARCELS_H_
