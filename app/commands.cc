#include "app/commands.h"

#include <future>

#include "catalogue/read_catalogue.h"
#include "parcels/read_parcels.h"
#include "report/report.h"
#include "report/report_file.h"
#include "tally/tally.h"

namespace zestawnica {

namespace {

// Loads store from file_name; on failure tells front_end and returns false.
bool LoadLines(LineStore& store, FrontEnd& front_end, const std::string& file_name,
               Progress& progress, LineStore::Index index) {
  try {
    store.Load(file_name, &progress, index);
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
  // The points file loads on a second thread while the parcels file, the
  // larger one, loads here. Large files take seconds to load: the bar
  // shows the parcels file's bytes read.
  std::future<void> points_loaded = std::async(std::launch::async, [&] {
    data.point_lines.Load(points_name, nullptr, LineStore::Index::kWhenFirstRead);
  });
  Progress progress(&front_end);
  progress.Show();
  // The parcels are only ever read in order.
  bool loaded = LoadLines(data.parcel_lines, front_end, parcels_name, progress,
                          LineStore::Index::kWhenFirstRead);
  progress.Hide();
  try {
    points_loaded.get();
  } catch (const LoadError& error) {
    // A failure of the parcels file is the one told.
    if (loaded) front_end.ShowLoadError(LoadFailureText(points_name), error);
    loaded = false;
  }
  if (!loaded) {
    data.point_lines.Clear();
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
  progress.SetMaximum(static_cast<int32_t>(data.parcel_lines.Bytes().size()));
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
  front_end.ShowMessage("Wynik zapisałem do pliku " + target.shown_name,
                        FrontEnd::Icon::kInformation);
  FreeMemory(data);
  front_end.EndProgram(0);
}

}  // namespace zestawnica
