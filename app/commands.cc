#include "app/commands.h"

#include <algorithm>
#include <ctime>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

#include "catalogue/read_catalogue.h"
#include "load/line_walker.h"
#include "parcels/read_parcels.h"
#include "report/diagnostics_csv.h"
#include "report/report.h"
#include "report/report_csv.h"
#include "report/report_file.h"
#include "report/unfinished_report.h"
#include "report/workbook.h"
#include "tally/diagnostic_rows.h"
#include "tally/tally.h"

namespace zestawnica {

namespace {

// Starts the report at target: a file, or the target's descriptor, in the
// target's encoding.
void OpenReport(ReportFile& report, const ReportTarget& target) {
  // Spreadsheets tell a UTF-8 table by its byte-order mark.
  report.set_encoding(target.encoding, target.format == ReportFormat::kCsv);
  if (target.path.empty()) {
    report.OpenDescriptor(target.descriptor);
  } else {
    report.Open(target.path);
  }
}

// The statistics run's two passes, over the parcels and then over the
// points, as one range on a bar, so that the bar only moves forward: each
// pass takes the share of the bar that its file's bytes take of both, and
// within a pass the ranges it is given, one after another, map onto its
// share. A position given before a pass's range is known is not shown.
class TwoPassBar : public ProgressBar {
 public:
  static constexpr int32_t kSteps = 1000;

  TwoPassBar(ProgressBar& bar, size_t first_bytes, size_t second_bytes)
      : bar_(bar),
        first_share_(first_bytes + second_bytes == 0
                         ? kSteps
                         : static_cast<int32_t>(static_cast<double>(first_bytes) * kSteps /
                                                static_cast<double>(first_bytes + second_bytes))),
        pass_length_(first_share_) {}

  void StartSecondPass() {
    pass_start_ = first_share_;
    pass_length_ = kSteps - first_share_;
    range_known_ = false;
  }

  void ShowProgress() override {
    bar_.ShowProgress();
    bar_.SetProgressMinimum(0);
    bar_.SetProgressMaximum(kSteps);
  }
  void HideProgress() override { bar_.HideProgress(); }
  void SetProgressMinimum(int32_t minimum) override { minimum_ = minimum; }
  void SetProgressMaximum(int32_t maximum) override {
    maximum_ = maximum;
    range_known_ = true;
  }
  void SetProgressPosition(int32_t position) override {
    if (!range_known_) return;
    const double range = static_cast<double>(maximum_) - minimum_;
    const double within = range <= 0 ? 1.0 : std::clamp((position - static_cast<double>(minimum_)) / range, 0.0, 1.0);
    const int32_t at = pass_start_ + static_cast<int32_t>(within * pass_length_);
    if (at <= shown_) return;
    shown_ = at;
    bar_.SetProgressPosition(at);
  }

 private:
  ProgressBar& bar_;
  const int32_t first_share_;
  int32_t pass_start_ = 0;
  int32_t pass_length_;
  int32_t minimum_ = 0;
  int32_t maximum_ = 0;
  bool range_known_ = false;
  int32_t shown_ = -1;
};

// Reads the parcels of data, placing an error met in the file at the
// file's name and the line at fault.
Parcels ReadPlacedParcels(const WorkingData& data, Progress& progress) {
  try {
    return ReadParcels(data.parcel_lines, progress);
  } catch (Error& error) {
    if (error.offset()) error.Place(data.parcels_name, LineNumberAt(data.parcel_lines, *error.offset()));
    throw;
  }
}

// What the run read, for the workbook.
RunFacts FactsOf(const WorkingData& data) {
  auto input = [](const std::string& name, const LoadedText& text) {
    return InputFacts{name, text.Bytes().size(), text.modified()};
  };
  return RunFacts{input(data.parcels_name, data.parcel_lines), input(data.points_name, data.point_lines),
                  "zestawnica " ZESTAWNICA_VERSION, ::time(nullptr)};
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
  // The points file may still be loading, the larger one at times.
  while (points_loaded.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) front_end.StillWorking();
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
  try {
    data.catalogue = ReadCatalogue(data.point_lines, [&](const Catalogue& entries_read) {
      front_end.ShowCatalogue(entries_read);
    });
  } catch (const NotPointsFileError& error) {
    FreeMemory(data);
    front_end.ShowLoadError(LoadFailureText(points_name),
                            LoadError(points_name, "to nie jest plik punktów (" + std::string(error.what()) + ")"));
    return false;
  }
  data.parcels_name = parcels_name;
  data.points_name = points_name;
  return true;
}

StatisticsResult RunStatistics(const WorkingData& data, FrontEnd& front_end, const ReportTarget& target) {
  const Catalogue& catalogue = data.catalogue;
  TwoPassBar bar(front_end, data.parcel_lines.Bytes().size(), data.point_lines.Bytes().size());
  Progress progress(&bar);
  progress.Show();
  progress.SetMinimum(0);
  progress.SetMaximum(static_cast<int64_t>(data.parcel_lines.Bytes().size()));
  Parcels parcels = ReadPlacedParcels(data, progress);
  bar.StartSecondPass();
  ReportFile report;
  OpenReport(report, target);
  ReportFile list;
  const bool with_list = !target.diagnostics_path.empty() || target.diagnostics_descriptor >= 0;
  // The list's failures name the list's file.
  auto on_list = [&](auto step) {
    try {
      step();
    } catch (const InOutError& error) {
      throw DiagnosticsListError(error);
    }
  };
  if (with_list) {
    on_list([&] {
      list.set_encoding(ReportEncoding::kUtf8, true);
      if (target.diagnostics_descriptor >= 0) {
        list.OpenDescriptor(target.diagnostics_descriptor);
      } else {
        list.Open(target.diagnostics_path);
      }
    });
    // One would overwrite the other, or be written into it.
    if (list.SameFileAs(report)) throw SameOutputsError();
  }
  const TallyResult result = TallyPoints(data.point_lines, catalogue, parcels, progress);
  // The records' lines are counted only for the forms that show them.
  std::vector<DiagnosticRow> rows;
  if (with_list || target.format == ReportFormat::kXlsx) {
    rows = ListDiagnostics(data.point_lines, catalogue, result);
  }
  const RunFacts facts = FactsOf(data);
  const WorkbookContent counts{catalogue, parcels.districts(), result, data.point_lines, facts};
  switch (target.format) {
    case ReportFormat::kText:
      WriteReport(catalogue, parcels.districts(), result, report);
      break;
    case ReportFormat::kCsv:
      WriteCsvReport(catalogue, parcels.districts(), result, report);
      break;
    case ReportFormat::kXlsx:
      WriteWorkbook(counts, rows, report);
      break;
  }
  if (with_list) on_list([&] { WriteDiagnosticsCsv(catalogue, rows, list); });
  // Both whole before either is put in place: a failure of either leaves
  // both earlier files as they were.
  report.Finish();
  if (with_list) on_list([&] { list.Finish(); });
  {
    // Nothing ends the run between the two renames.
    const EndingSignalsHeld held;
    report.Commit();
    if (with_list) on_list([&] { list.Commit(); });
  }
  front_end.ShowReportWrittenWithWorkbook("Wynik zapisałem do pliku " + target.shown_name, target.path, counts);
  return StatisticsResult{target.path, target.shown_name, result.diagnostics.size()};
}

}  // namespace zestawnica
