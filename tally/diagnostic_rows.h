// The records a run could not count, as a list to fix them by: each with
// its line in the points file, its point number, the value at fault and
// the reason, found once the tally is done and only for these records.
#ifndef ZESTAWNICA_TALLY_DIAGNOSTIC_ROWS_H_
#define ZESTAWNICA_TALLY_DIAGNOSTIC_ROWS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "load/loaded_text.h"
#include "tally/tally_result.h"

namespace zestawnica {

// One diagnostic line of a tally, placed in the points file.
struct DiagnosticRow {
  int64_t line_number = 0;  // of the record, from 1, lines ended by LF, CR or CR LF
  std::string point;        // the point number as the tally read it (trimmed, quotes removed)
  std::string value;        // the value at fault as read; empty for a point in no parcel or a missing field
  DiagnosticLine diagnostic;
};

// The reasons, in code page 1250: "punkt poza działkami", "błędna
// wartość", "brak pola".
inline constexpr std::string_view kNoParcelReason = "punkt poza dzia\xB3kami";
inline constexpr std::string_view kNotACodeReason = "b\xB3\xEA" "dna warto\x9C\xE6";
inline constexpr std::string_view kMissingFieldReason = "brak pola";

// The reason of diagnostic, one of the three above.
std::string_view ReasonOf(const DiagnosticLine& diagnostic);

// The rows of result's diagnostic lines, in their order, result being a
// tally of point_lines for catalogue; the records are split again as the
// tally split them. Reads point_lines once up to the last diagnostic line,
// and not at all when there is none.
std::vector<DiagnosticRow> ListDiagnostics(const LoadedText& point_lines, const Catalogue& catalogue,
                                           const TallyResult& result);

}  // namespace zestawnica

#endif  // ZESTAWNICA_TALLY_DIAGNOSTIC_ROWS_H_
