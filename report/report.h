// The report of a run: a line for every record that could not be counted,
// then one table per ticked attribute, with the legend of its codes, one
// row per district and the totals.
#ifndef ZESTAWNICA_REPORT_REPORT_H_
#define ZESTAWNICA_REPORT_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "parcels/parcels.h"
#include "report/report_file.h"
#include "tally/tally_result.h"

namespace zestawnica {

// The name of the report in the program's directory.
inline constexpr std::string_view kReportName = "wkz_zestawnica.txt";

// The path of the report in directory, joined as the system joins paths.
std::string ReportPathIn(const std::string& directory);

// "| " and text right-aligned in 5 bytes, then " |"; never cut.
std::string TextCell(std::string_view text);

// value in decimal right-aligned in 10 bytes, then " |"; never cut: a
// value of more than 10 digits widens its own cell only.
std::string NumberCell(int64_t value);

// text padded on the left with blanks to 10 bytes, then " |".
std::string HeaderCell(std::string_view text);

// The text between a record and the attribute name in the report line of
// a value that is not a code: " błedna wartość " in code page 1250.
inline constexpr std::string_view kBadValue = " b\xB3" "edna warto\x9C\xE6 ";

// Writes the report of result, a tally for catalogue's ticked entries over
// districts: first its diagnostic lines in order, each the record, and for
// a bad value kBadValue and the attribute's name behind it; then one block
// per ticked entry, in catalogue order: an empty line, the name, a legend
// line "key,description" per code, two empty lines, the header, a
// separator, a row per district in key order, a second separator and the
// total row. An entry without a dictionary gets a block with no legend and
// the "razem" column only. Throws what writing the report throws.
void WriteReport(const Catalogue& catalogue, const DistrictIndex& districts, const TallyResult& result,
                 ReportFile& report);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_REPORT_H_
