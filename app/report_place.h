// Where the window's report goes: for a copy run from a folder of its own,
// in the program's folder, as always, when a file can be created there,
// otherwise beside the parcels file as read; for an installed program,
// whose folder belongs to the system (even when root could write it),
// beside the parcels file.
#ifndef ZESTAWNICA_APP_REPORT_PLACE_H_
#define ZESTAWNICA_APP_REPORT_PLACE_H_

#include <optional>
#include <string>

#include "app/commands.h"

namespace zestawnica {

// Whether this process may create a file in folder (empty: the working
// folder).
bool CanCreateFilesIn(const std::string& folder);

// No folder can take the window's report: what() names the paths tried,
// reason() says in Polish why the last of them cannot.
class ReportPlaceError : public Error {
 public:
  ReportPlaceError(const std::string& tried, int err);
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The report in program_dir, when given (none for an installed program),
// named in the closing box by its name alone, when a file can be created
// there; else the report in parcels_dir, named by its full path
// (parcels_dir is absolute). Throws ReportPlaceError when no folder can
// take a file.
ReportTarget WindowReportTarget(const std::optional<std::string>& program_dir, const std::string& parcels_dir);

// Where the window's file dialogs start: where its report goes, the
// program's folder (program_dir, none for an installed program) when a
// file can be created there, else working_dir, where the fields' default
// names are read.
std::string DialogStartFolder(const std::optional<std::string>& program_dir, const std::string& working_dir);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_REPORT_PLACE_H_
