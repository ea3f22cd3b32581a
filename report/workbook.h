// The report as a workbook for spreadsheets: a sheet per ticked attribute
// with its table and a chart of the totals, a sheet of the records to fix
// and a sheet that tells what was counted.
#ifndef ZESTAWNICA_REPORT_WORKBOOK_H_
#define ZESTAWNICA_REPORT_WORKBOOK_H_

#include <time.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "load/loaded_text.h"
#include "parcels/parcels.h"
#include "report/report_file.h"
#include "tally/diagnostic_rows.h"
#include "tally/tally_result.h"

namespace zestawnica {

// The names of the sheets that follow the attributes' sheets.
inline constexpr std::string_view kFixSheetName = "Do poprawy";
inline constexpr std::string_view kInformationSheetName = "Informacje";

// An input file as the run read it.
struct InputFacts {
  std::string name;                   // as given
  uint64_t size = 0;                  // the bytes read
  std::optional<timespec> modified;   // a regular file's, as it was read
};

// What the workbook tells of the run besides the counts.
struct RunFacts {
  InputFacts parcels;
  InputFacts points;
  std::string program;  // the program's name and version
  time_t time = 0;      // when the run counted
};

// The counts of a run and what they came from, everything the workbook is
// made of; what it refers to must outlive it.
struct WorkbookContent {
  const Catalogue& catalogue;
  const DistrictIndex& districts;
  const TallyResult& result;  // a tally of point_lines for catalogue's ticked entries over districts
  const LoadedText& point_lines;
  const RunFacts& facts;
};

// Writes the workbook of content into report, whose diagnostic lines are
// rows (ListDiagnostics of content): one sheet per ticked entry with a
// dictionary, in catalogue order, named after it (SheetNames): the
// header rows "obręb", the codes in key order and "razem", the codes'
// descriptions beneath; a row per district in key order, the counts and
// the row's sum as numbers; the "gmina" row of the column sums; headers
// frozen and printed atop every page, borders thin, columns as wide as
// their texts; beneath, a column chart of the "gmina" sums, a bar named
// by each code. Then the sheet "Do poprawy", a row per diagnostic line
// ("linia", "punkt", "atrybut", "wartość", "powód", "rekord") with an
// autofilter, and the sheet "Informacje". Texts from the files are
// converted from code page 1250, districts and codes without their padding
// blanks; numbers are written alike in every locale. Throws InOutError
// when the workbook cannot be made or written: a sheet past a
// spreadsheet's grid (16,384 columns, 1,048,576 rows), found before
// anything is written, or a call of the library that failed, each named.
void WriteWorkbook(const WorkbookContent& content, const std::vector<DiagnosticRow>& rows, ReportFile& report);

// Writes the workbook of content at path, as ReportFile::Open places a
// report and Close puts it there: an earlier file stays as it was when
// this fails. Throws InOutError.
void SaveWorkbook(const WorkbookContent& content, const std::string& path);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_WORKBOOK_H_
