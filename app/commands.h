// The two commands of the program, shared by the window and the
// command-line tool: reading the files, and the statistics run.
#ifndef ZESTAWNICA_APP_COMMANDS_H_
#define ZESTAWNICA_APP_COMMANDS_H_

#include <string>

#include "app/front_end.h"
#include "app/working_data.h"
#include "report/report_file.h"

namespace zestawnica {

// The text of the box for a file that cannot be loaded.
std::string LoadFailureText(const std::string& file_name);

// Reads both files ("Czytaj"): releases the earlier reading, opens the
// parcels file and only then the points file, loads both, with the parcels
// file's bytes read on front_end's progress bar, which is hidden again
// after, and reads the catalogue, showing its rows through front_end once
// they are known. A file that cannot be loaded (the parcels file's failure
// told first) is shown through front_end.ShowLoadError once neither file
// is being read any more, and ends the command with nothing loaded; so
// does a points file without the "**" line that ends every catalogue,
// told the same way, as no points file, before any row is shown.
// Returns whether both files were read. Keeps both names in data.
bool ReadFiles(WorkingData& data, FrontEnd& front_end, const std::string& parcels_name,
               const std::string& points_name);

// The forms of the report.
enum class ReportFormat {
  kText,  // the lines and text tables (report/report.h)
  kCsv,   // one table for spreadsheets (report/report_csv.h)
  kXlsx,  // a workbook (report/workbook.h)
};

// Where the statistics run writes its report.
struct ReportTarget {
  std::string path;        // the report file; empty to write to descriptor
  int descriptor = -1;     // used when path is empty, and for a list to "-"
  std::string shown_name;  // the name the closing message gives
  ReportEncoding encoding = ReportEncoding::kCp1250;  // a UTF-8 table starts with the byte-order mark
  ReportFormat format = ReportFormat::kText;
  // Where the list of the records to fix goes (report/diagnostics_csv.h),
  // as a report file goes; empty for none, or for diagnostics_descriptor.
  std::string diagnostics_path = {};
  int diagnostics_descriptor = -1;  // the list's descriptor (standard output), or -1
};

// A failure to write the list of the records to fix, apart from the
// report's own.
class DiagnosticsListError : public InOutError {
 public:
  explicit DiagnosticsListError(const InOutError& error) : InOutError(error) {}
};

// Two outputs of one run that reach one file: the report and the list of
// the records to fix, by any names or descriptors.
class SameOutputsError : public Error {
 public:
  SameOutputsError() : Error("lista rekordów do poprawy i wynik nie mogą iść do tego samego pliku.") {}
};

// What a statistics run did.
struct StatisticsResult {
  std::string report_path;  // target's path; empty for a descriptor
  std::string shown_name;   // as the closing message named the report
  size_t diagnostic_lines = 0;  // that the text report holds (or would hold, for a table)
};

// The statistics run ("Statystyka"): reads the parcels, counts the point
// records of the ticked attributes and writes the report to target, with
// progress on front_end's bar (from 0 to 1000, moving only forward, the
// pass over the parcels taking the share their bytes take of both files'),
// and the list of the records to fix when
// target names one; then announces the report
// (ShowReportWrittenWithWorkbook, naming target's shown_name, with the
// counts, from which the front end may save a workbook while the
// announcement lasts) and returns what it wrote. Releasing the data and
// ending the program are the front end's. Every output is written whole
// and flushed before any is put in place, and then they are put in place
// one right after the other. A run that fails throws its error (placed at
// the parcels file's name and line when met in it; the list's failures are
// DiagnosticsListError; SameOutputsError, before anything is counted, for
// a report and a list that reach one file); it then announces nothing and
// leaves an earlier report and list as they were. Only an output written
// in place (a device, a FIFO, standard output) has taken what was written
// to it; and should the system fail to rename the list once the report is
// renamed (the folder made read-only between the two calls, say), the new
// report stays beside the earlier list. A run only reads the data, so it
// can be repeated.
StatisticsResult RunStatistics(const WorkingData& data, FrontEnd& front_end, const ReportTarget& target);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_COMMANDS_H_
