// Reading the attribute catalogue and the code dictionaries of a loaded
// points file.
#ifndef ZESTAWNICA_CATALOGUE_READ_CATALOGUE_H_
#define ZESTAWNICA_CATALOGUE_READ_CATALOGUE_H_

#include <functional>

#include "catalogue/catalogue.h"
#include "load/loaded_text.h"
#include "text/error.h"

namespace zestawnica {

// A text with no "**" line, which ends the catalogue of every points file:
// whatever file it is, it is no points file. what() gives the reason.
class NotPointsFileError : public Error {
 public:
  NotPointsFileError();
};

// The catalogue of sections 1 and 2 of point_lines: one entry per line
// before the "**" line, enabled when its field 3 is "5"; then, for each run
// of dictionary lines naming an entry, a new dictionary replacing the
// entry's earlier one, holding code "0" and the run's codes. Its first
// record is the line behind the "****" line (the end of the text when that
// line is missing). entries_read, when set, is given the catalogue
// once the entries are known, before the dictionaries are read. Throws
// NotPointsFileError, before calling entries_read, when there is no "**"
// line: a parcels file read as a points file would list its every line.
Catalogue ReadCatalogue(const LoadedText& point_lines,
                        const std::function<void(const Catalogue&)>& entries_read = {});

}  // namespace zestawnica

#endif  // ZESTAWNICA_CATALOGUE_READ_CATALOGUE_H_
