#include "app/commands.h"

#include <future>
#include <optional>

#include "catalogue/read_catalogue.h"
#include "parcels/read_parcels.h"
#include "report/report.h"
#include "report/report_file.h"
#include "tally/tally.h"

namespace zestawnica {

namespace {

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
  // The points file is touched only once the parcels file has opened.
  std::optional<OpenedFile> parcels_file;
  try {
    parcels_file.emplace(parcels_name);
  } catch (const LoadError& error) {
    front_end.ShowLoadError(LoadFailureText(parcels_name), error);
    return false;
  }
  // The points file loads on a second thread while the parcels file, the
  // larger one, loads here. Large files take seconds to load: the bar
  // shows the parcels file's bytes read.
  std::future<void> points_loaded = std::async(std::launch::async, [&] { data.point_lines.Load(points_name); });
  std::optional<LoadError> failure;
  std::string failed_name;
  Progress progress(&front_end);
  progress.Show();
  try {
    data.parcel_lines.Load(*parcels_file, &progress);
  } catch (const LoadError& error) {
    failure = error;
    failed_name = parcels_name;
  }
  progress.Hide();
  parcels_file.reset();
  // Both loads end before an error is shown: nothing waits on a file
  // behind the error box.
  try {
    points_loaded.get();
  } catch (const LoadError& error) {
    // A failure of the parcels file is the one told.
    if (!failure) {
      failure = error;
      failed_name = points_name;
    }
  }
  if (failure) {
    FreeMemory(data);
    front_end.ShowLoadError(LoadFailureText(failed_name), *failure);
    return false;
  }
  data.catalogue = ReadCatalogue(data.point_lines, [&](const Catalogue& entries_read) {
    front_end.ShowCatalogue(entries_read);
  });
  return true;
}

void RunStatistics(WorkingData& data, FrontEnd& front_end, const ReportTarget& target) {
  const Catalogue& catalogue = data.catalogue;
  Progress progress(&front_end);
  progress.Show();
  progress.SetMinimum(0);
  progress.SetMaximum(static_cast<int64_t>(data.parcel_lines.Bytes().size()));
  Parcels parcels = ReadParcels(data.parcel_lines, progress);
  ReportFile report;
  OpenReport(report, target);
  TallyResult result = TallyPoints(data.point_lines, catalogue, parcels, progress);
  WriteReport(catalogue, parcels.districts(), result, report);
  // Everything is counted and written: what this run made is released
  // while the report reaches the disk.
  std::future<void> released = std::async(std::launch::async, [&] {
    parcels = Parcels();
    result = TallyResult();
  });
  report.Close();
  released.get();
  front_end.ShowReportWritten("Wynik zapisałem do pliku " + target.shown_name, target.path);
  FreeMemory(data);
  front_end.EndProgram(0);
}

}  // namespace zestawnica
