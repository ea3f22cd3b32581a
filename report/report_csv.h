// The report as one table for spreadsheets: a row for every ticked
// attribute's code in every district, fields between ";" (what Polish
// spreadsheets expect), quoted as RFC 4180 asks.
#ifndef ZESTAWNICA_REPORT_REPORT_CSV_H_
#define ZESTAWNICA_REPORT_REPORT_CSV_H_

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "parcels/parcels.h"
#include "report/report_file.h"
#include "tally/tally_result.h"

namespace zestawnica {

// The table's first line, in code page 1250: "atrybut;obręb;kod;opis;liczba".
inline constexpr std::string_view kCsvHeader = "atrybut;obr\xEA" "b;kod;opis;liczba";

// field as a field of the table: as it is, or, when it holds ";", a double
// quote, CR or LF, between double quotes with each double quote doubled.
std::string CsvField(std::string_view field);

// Writes the counts of result, a tally for catalogue's ticked entries over
// districts, as the table: the header, then, for each ticked entry with a
// dictionary in catalogue order, each district in key order and each code
// in key order (the text report's order), the row "name;district;code;
// description;count", zero counts too, district and code without their
// padding blanks. The diagnostic lines and the totals are the text
// report's alone. Throws what writing the report throws.
void WriteCsvReport(const Catalogue& catalogue, const DistrictIndex& districts, const TallyResult& result,
                    ReportFile& report);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_REPORT_CSV_H_
