// Reading the attribute catalogue and the code dictionaries of a loaded
// points file.
#ifndef ZESTAWNICA_CATALOGUE_READ_CATALOGUE_H_
#define ZESTAWNICA_CATALOGUE_READ_CATALOGUE_H_

#include <functional>

#include "app/working_data.h"

namespace zestawnica {

// Rebuilds data.catalogue from sections 1 and 2 of data.point_lines: one
// entry per line before the "**" line, enabled when its field 3 is "5";
// then, for each run of dictionary lines naming an entry, a new dictionary
// replacing the entry's earlier one, holding code "0" and the run's codes.
// Leaves data.line_cursor on the first point record (past the end of the
// store when an end marker is missing). section1_read, when set, is called
// once the entries are known, before the dictionaries are read.
void ReadCatalogue(WorkingData& data, const std::function<void()>& section1_read = {});

}  // namespace zestawnica

#endif  // ZESTAWNICA_CATALOGUE_READ_CATALOGUE_H_
