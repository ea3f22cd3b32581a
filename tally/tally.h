// Counting the point records per district and code.
#ifndef ZESTAWNICA_TALLY_TALLY_H_
#define ZESTAWNICA_TALLY_TALLY_H_

#include <cstddef>

#include "catalogue/catalogue.h"
#include "load/loaded_text.h"
#include "load/progress.h"
#include "parcels/parcels.h"
#include "tally/tally_result.h"

namespace zestawnica {

// How the point records are counted.
struct TallyOptions {
  // Records of this many bytes or more are counted by two threads, a half
  // each. Tests set it low to count a few records in two halves too.
  size_t two_threads_from = size_t{1} << 20;
};

// Counts the point records of point_lines, from catalogue.first_record()
// to the end of the text, for the ticked attributes of catalogue. A record
// whose point (field 1, quotes removed) is found in parcels adds 1, for
// every district of the point, to the count of each ticked attribute's
// code that its field (padded to 10 bytes) names; a field that names no
// code, is missing, or belongs to an attribute without a dictionary gives
// a diagnostic line of that attribute. A record whose point is not found
// gives a diagnostic line of no parcel. One thread or two give the same
// result. Shows progress over the bytes of the file: the first record's
// offset, the file's size as the maximum, and each record's offset before
// it is read (when two threads count, only the first half is shown, its end
// as the maximum).
TallyResult TallyPoints(const LoadedText& point_lines, const Catalogue& catalogue, const Parcels& parcels,
                        Progress& progress, const TallyOptions& options = {});

}  // namespace zestawnica

#endif  // ZESTAWNICA_TALLY_TALLY_H_
