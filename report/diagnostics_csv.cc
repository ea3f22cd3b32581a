/*
 * Turns each diagnostic row into one line of six fields, in the order given.
 */
#include "report/diagnostics_csv.h"

#include <string>

#include "report/report_csv.h"

namespace zestawnica {

void WriteDiagnosticsCsv(const Catalogue& catalogue, const std::vector<DiagnosticRow>& rows, ReportFile& file) {
  file.WriteLine({kDiagnosticsCsvHeader});
  for (const DiagnosticRow& row : rows) {
    const int32_t attribute = row.diagnostic.attribute;
    // kNoParcel stands for no attribute, so the catalogue is not asked for an entry and the field
    // stays empty.
    const std::string name =
        attribute == DiagnosticLine::kNoParcel ? std::string() : CsvField(catalogue.entry(attribute).name);
    file.WriteLine({std::to_string(row.line_number), ";", CsvField(row.point), ";", name, ";", CsvField(row.value),
                    ";", ReasonOf(row.diagnostic), ";", CsvField(row.diagnostic.record)});
  }
}

}  // namespace zestawnica
