// The tables of the report: one block per ticked attribute, with the
// legend of its codes, one row per district and the totals.
#ifndef ZESTAWNICA_REPORT_REPORT_H_
#define ZESTAWNICA_REPORT_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "parcels/parcels.h"
#include "report/report_file.h"

namespace zestawnica {

// The name of the report in the program's directory.
inline constexpr std::string_view kReportName = "wkz_zestawnica.txt";

// The path of the report in directory.
std::string ReportPathIn(const std::string& directory);

// "| " and text right-aligned in 5 bytes, then " |"; never cut.
std::string TextCell(std::string_view text);

// value in decimal right-aligned in 10 bytes, then " |"; never cut.
std::string NumberCell(int32_t value);

// text padded on the left with blanks to 10 bytes, then " |".
std::string HeaderCell(std::string_view text);

// Writes one block per ticked entry of catalogue, in catalogue order: an
// empty line, the name, a legend line "key,description" per code, two
// empty lines, the header, a separator, a row per district in key order,
// a second separator and the total row. Every Counts of a ticked entry's
// dictionary must hold districts.Count() counters. An entry without a
// dictionary gets a block with no legend and the "razem" column only.
void WriteReportTables(const Catalogue& catalogue, const DistrictIndex& districts,
                       ReportFile& report);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_REPORT_H_
