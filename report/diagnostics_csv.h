// The list of the records to fix as a table for spreadsheets and batch
// jobs: one row per diagnostic line, with its line in the points file.
#ifndef ZESTAWNICA_REPORT_DIAGNOSTICS_CSV_H_
#define ZESTAWNICA_REPORT_DIAGNOSTICS_CSV_H_

#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "report/report_file.h"
#include "tally/diagnostic_rows.h"

namespace zestawnica {

// The list's first line, in code page 1250:
// "linia;punkt;atrybut;wartość;powód;rekord".
inline constexpr std::string_view kDiagnosticsCsvHeader = "linia;punkt;atrybut;warto\x9C\xE6;pow\xF3" "d;rekord";

// Writes the header, then for each of rows, in their order, "line;point;
// attribute;value;reason;record": the attribute's name from catalogue
// (empty for a point in no parcel), the reason as ReasonOf gives it, the
// record as the points file holds it; fields quoted as CsvField quotes
// them. Throws what writing the file throws.
void WriteDiagnosticsCsv(const Catalogue& catalogue, const std::vector<DiagnosticRow>& rows, ReportFile& file);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_DIAGNOSTICS_CSV_H_
