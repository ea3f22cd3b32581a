// Reading the parcels file into its districts and each point's districts.
#ifndef ZESTAWNICA_PARCELS_READ_PARCELS_H_
#define ZESTAWNICA_PARCELS_READ_PARCELS_H_

#include <cstddef>

#include "load/loaded_text.h"
#include "load/progress.h"
#include "parcels/parcels.h"

namespace zestawnica {

// How the parcels file is read.
struct ReadParcelsOptions {
  // Files of this many bytes or more are read by two threads, a part each.
  // Tests set it low to read small files in two parts too.
  size_t two_threads_from = size_t{1} << 20;
};

// Reads the parcel records of lines: a header whose text before the first
// "-" is the district number, a line not read, a count line N, N point
// lines whose text before the first blank is the point number, and a last
// line not read. Numbers each new district (padded to 4 bytes) in order of
// first appearance, and gives every point number the ascending indexes of
// its districts, each once, with no limit on their number. Throws
// IndexError for a record cut short and ConvertError for a count line that
// is no whole number (the first in the file), each with its offset() set
// to where in the text the line at fault starts. Read by one thread or
// two, the parcels, and the errors, are the same. Reports to progress where in
// the text each record read by this thread starts, before reading it, and,
// when read by two threads, the first part's end as the maximum.
Parcels ReadParcels(const LoadedText& lines, Progress& progress, const ReadParcelsOptions& options = {});

}  // namespace zestawnica

#endif  // ZESTAWNICA_PARCELS_READ_PARCELS_H_
