#include "app/commands.h"

#include "input/read_catalogue.h"
#include "input/read_parcels.h"
#include "stats/report.h"
#include "stats/report_file.h"
#include "stats/tally.h"

namespace zestawnica {

namespace {

// Loads store from file_name; on failure tells front_end and returns false.
bool LoadLines(LineStore& store, FrontEnd& front_end, const std::string& file_name,
               Progress& progress) {
  try {
    store.Load(file_name, &progress);
    return true;
  } catch (const LoadError& error) {
    front_end.ShowLoadError(LoadFailureText(file_name), error);
    return false;
  }
}

// Starts the report at target: a file, or the target's descriptor.
void OpenReport(ReportFile& report, const ReportTarget& target) {
  if (target.path.empty()) {
    report.OpenDescriptor(target.descriptor);
  } else {
    report.Open(target.path);
  }
}

}  // namespace

std::string LoadFailureText(const std::string& file_name) {
  return "Błąd przy otwarciu pliku ! \r\n" + file_name;
}

bool ReadFiles(WorkingData& data, FrontEnd& front_end, const std::string& parcels_name,
               const std::string& points_name) {
  FreeMemory(data);
  // Large files take seconds to load: the bar shows the bytes read.
  Progress progress(&front_end);
  progress.Show();
  const bool loaded = LoadLines(data.ParcelLines, front_end, parcels_name, progress) &&
                      LoadLines(data.PointLines, front_end, points_name, progress);
  progress.Hide();
  if (!loaded) return false;
  ReadCatalogue(data, [&] { front_end.ShowCatalogue(data.catalogue); });
  return true;
}

void RunStatistics(WorkingData& data, FrontEnd& front_end, const ReportTarget& target) {
  const int32_t first_record = data.LineCursor;
  DistrictIndex districts;
  PointMembership points;
  Progress progress(&front_end);
  ReportFile report;
  try {
    progress.Show();
    progress.SetMinimum(0);
    progress.SetMaximum(data.ParcelLines.Count());
    ReadParcels(data.ParcelLines, districts, points, progress);
    ResetCounts(data.catalogue, districts.Count());
    progress.SetPosition(data.LineCursor);
    progress.SetMaximum(data.PointLines.Count());
    OpenReport(report, target);
    TallyPoints(data, points, report, progress);
    WriteReportTables(data.catalogue, districts, report);
    report.Close();
  } catch (...) {
    data.LineCursor = first_record;
    throw;
  }
  front_end.ShowMessage("Wynik zapisałem do pliku " + target.shown_name,
                        FrontEnd::Icon::kInformation);
  FreeMemory(data);
  districts.Clear();
  points.Clear();
  front_end.EndProgram(0);
}

}  // namespace zestawnica
