/*
 * Probes folders with CheckCanCreateFiles, where 0 means success, and settles on the first that
 * can take a file. The program's folder comes before the parcels' folder; DialogStartFolder
 * repeats the first probe and falls back to the working folder.
 */
#include "app/report_place.h"

#include "platform/temporary_files.h"
#include "report/report.h"
#include "text/error.h"

namespace zestawnica {

bool CanCreateFilesIn(const std::string& folder) {
  return CheckCanCreateFiles(folder) == 0;
}

ReportPlaceError::ReportPlaceError(const std::string& tried, int err)
    : Error("Nie można utworzyć pliku wyniku: " + tried), reason_(SystemErrorReason(err)) {}

ReportTarget WindowReportTarget(const std::optional<std::string>& program_dir, const std::string& parcels_dir) {
  std::string tried;
  if (program_dir) {
    tried = ReportPathIn(*program_dir);
    if (CanCreateFilesIn(*program_dir)) return ReportTarget{tried, -1, std::string(kReportName)};
  }
  const std::string beside_parcels = ReportPathIn(parcels_dir);
  const int err = CheckCanCreateFiles(parcels_dir);
  if (err == 0) return ReportTarget{beside_parcels, -1, beside_parcels};
  // With both folders the same the path is listed once. Paths A and B give "A, B"; without
  // program_dir it is B alone.
  if (tried != beside_parcels) tried += (tried.empty() ? "" : ", ") + beside_parcels;
  throw ReportPlaceError(tried, err);
}

std::string DialogStartFolder(const std::optional<std::string>& program_dir, const std::string& working_dir) {
  return program_dir && CanCreateFilesIn(*program_dir) ? *program_dir : working_dir;
}

}  // namespace zestawnica
