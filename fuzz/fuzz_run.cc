// The whole statistics run on arbitrary files. The input is an options
// byte (bits 0-1 the report's form: text, CSV, workbook, text; bit 2 the
// list of the records to fix; bit 3 a text in UTF-8), a tick mask (one
// byte, bit k ticking the coded entries at positions k, k + 8...), the
// length of the parcels file (two bytes, little-endian), the parcels file
// and then the points file. Reading refuses only a points file without
// its "**" line; a run ends in a report, and a list when asked for, or
// fails for an error met in the parcels file and leaves no file behind.
// The run's counts and the records it lists are held against the records
// read the plain way (fuzz/plain_text.h): every record is counted, for
// each district of its point, under the code it names, or listed; the
// tally by two threads gives the same.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "app/front_end.h"
#include "fuzz/plain_text.h"
#include "parcels/read_parcels.h"
#include "tally/diagnostic_rows.h"
#include "tally/tally.h"

namespace {

using zestawnica::DiagnosticLine;

// A record the tally cannot count, as the plain reading finds it.
struct PlainDiagnostic {
  size_t line;  // index among the lines of the points file
  int32_t attribute;
  DiagnosticLine::Fault fault;
  std::string point;
  std::string value;
};

// What a tally of the records must give.
struct PlainTally {
  int64_t records = 0;
  std::vector<std::vector<int64_t>> counts;  // of each ticked entry
  std::vector<PlainDiagnostic> diagnostics;
};

PlainTally TallyPlainly(const std::vector<zestawnica::plain::Line>& lines, size_t first_record,
                        const zestawnica::Catalogue& catalogue, const zestawnica::Parcels& parcels) {
  PlainTally tally;
  const size_t districts = static_cast<size_t>(parcels.district_count());
  std::vector<int32_t> ticked;
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const zestawnica::AttributeEntry& entry = catalogue.entry(position);
    if (!entry.ticked) continue;
    ticked.push_back(position);
    const size_t codes = entry.dictionary ? static_cast<size_t>(entry.dictionary->Count()) : 0;
    tally.counts.emplace_back(codes * districts, 0);
  }
  for (size_t line = first_record; line < lines.size(); ++line) {
    ++tally.records;
    const std::vector<std::string> fields =
        zestawnica::plain::Fields(zestawnica::plain::Prepared(lines[line].text), catalogue.Count());
    const zestawnica::DistrictList* list = parcels.Find(fields[0]);
    if (list == nullptr) {
      tally.diagnostics.push_back({line, DiagnosticLine::kNoParcel, DiagnosticLine::Fault::kNotACode, fields[0], ""});
      continue;
    }
    for (size_t t = 0; t < ticked.size(); ++t) {
      const size_t field = static_cast<size_t>(ticked[t]);
      if (field >= fields.size()) {
        tally.diagnostics.push_back({line, ticked[t], DiagnosticLine::Fault::kMissingField, fields[0], ""});
        continue;
      }
      const zestawnica::CodeDictionary* dictionary = catalogue.entry(field).dictionary.get();
      const int32_t code = dictionary ? dictionary->Number(zestawnica::plain::CodeKey(fields[field])) : -1;
      if (code < 0) {
        tally.diagnostics.push_back({line, ticked[t], DiagnosticLine::Fault::kNotACode, fields[0], fields[field]});
        continue;
      }
      for (const int32_t district : *list) ++tally.counts[t][static_cast<size_t>(code) * districts + district];
    }
  }
  return tally;
}

// Traps unless result, a tally of the points file of lines, is plain.
void ExpectTally(const zestawnica::TallyResult& result, const PlainTally& plain,
                 const std::vector<zestawnica::plain::Line>& lines, const zestawnica::Parcels& parcels) {
  if (result.records != plain.records || result.district_count != parcels.district_count()) __builtin_trap();
  if (result.attributes.size() != plain.counts.size()) __builtin_trap();
  for (size_t t = 0; t < plain.counts.size(); ++t) {
    if (result.attributes[t].counts != plain.counts[t]) __builtin_trap();
  }
  if (result.diagnostics.size() != plain.diagnostics.size()) __builtin_trap();
  for (size_t i = 0; i < plain.diagnostics.size(); ++i) {
    const DiagnosticLine& got = result.diagnostics[i];
    const PlainDiagnostic& want = plain.diagnostics[i];
    const std::string_view record = lines[want.line].text;
    if (got.record.data() != record.data() || got.record.size() != record.size()) __builtin_trap();
    if (got.attribute != want.attribute) __builtin_trap();
    if (got.attribute != DiagnosticLine::kNoParcel && got.fault != want.fault) __builtin_trap();
  }
}

// Traps unless rows place and quote the plain diagnostics.
void ExpectRows(const std::vector<zestawnica::DiagnosticRow>& rows, const PlainTally& plain) {
  if (rows.size() != plain.diagnostics.size()) __builtin_trap();
  for (size_t i = 0; i < rows.size(); ++i) {
    const PlainDiagnostic& want = plain.diagnostics[i];
    if (rows[i].line_number != static_cast<int64_t>(want.line) + 1) __builtin_trap();
    if (rows[i].point != want.point || rows[i].value != want.value) __builtin_trap();
  }
}

class CheckingFrontEnd : public zestawnica::FrontEnd {
 public:
  // Checks the run's announced counts by check.
  explicit CheckingFrontEnd(std::function<void(const zestawnica::WorkbookContent&)> check)
      : check_(std::move(check)) {}

  void ShowProgress() override {}
  void HideProgress() override {}
  void SetProgressMinimum(int32_t) override {}
  void SetProgressMaximum(int32_t) override {}
  void SetProgressPosition(int32_t) override {}
  void ShowCatalogue(const zestawnica::Catalogue&) override {}
  void ShowMessage(const std::string&, Icon) override { __builtin_trap(); }
  void ShowReportWrittenWithWorkbook(const std::string&, const std::string&,
                                     const zestawnica::WorkbookContent& workbook) override {
    if (announced) __builtin_trap();
    announced = true;
    check_(workbook);
  }
  void ShowLoadError(const std::string& text, const zestawnica::LoadError& error) override {
    if (load_error) __builtin_trap();
    load_error = text;
    load_error_file = error.file_name();
  }

  bool announced = false;
  std::optional<std::string> load_error;
  std::string load_error_file;

 private:
  std::function<void(const zestawnica::WorkbookContent&)> check_;
};

// The folder of the run's report, on a file system in memory where there
// is one: the report's file is synced to its disk on closing.
const std::string& Folder() {
  static const std::string* const folder = [] {
    std::string* made = nullptr;
    for (const std::filesystem::path parent : {std::filesystem::path("/dev/shm"),
                                               std::filesystem::temp_directory_path()}) {
      made = new std::string((parent / "zestawnica-fuzz-XXXXXX").string());
      if (::mkdtemp(made->data()) != nullptr) break;
      delete made;
      made = nullptr;
    }
    if (made == nullptr) __builtin_trap();
    ::atexit([] { std::filesystem::remove_all(Folder()); });
    return made;
  }();
  return *folder;
}

// Bytes to load through a name, as a pipe holding them: a pipe is read at
// once, where a regular file just written is waited on until its time
// stamps have settled, which would cost most of a run.
class PipedBytes {
 public:
  explicit PipedBytes(std::string_view bytes) {
    int ends[2];
    if (::pipe(ends) != 0) __builtin_trap();
    // Room for the whole of it, written before anything reads.
    if (::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(bytes.size())) < 0) __builtin_trap();
    if (::write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) __builtin_trap();
    ::close(ends[1]);
    read_end_ = ends[0];
  }
  PipedBytes(const PipedBytes&) = delete;
  PipedBytes& operator=(const PipedBytes&) = delete;
  ~PipedBytes() { ::close(read_end_); }

  std::string name() const { return "/proc/self/fd/" + std::to_string(read_end_); }

 private:
  int read_end_;
};

constexpr zestawnica::ReportFormat kFormats[] = {zestawnica::ReportFormat::kText, zestawnica::ReportFormat::kCsv,
                                                 zestawnica::ReportFormat::kXlsx, zestawnica::ReportFormat::kText};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 4) return 0;
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const unsigned options = bytes[0];
  const unsigned mask = bytes[1];
  const size_t parcels_size = std::min<size_t>(bytes[2] | bytes[3] << 8, size - 4);
  const PipedBytes parcels_file(input.substr(4, parcels_size));
  const PipedBytes points_file(input.substr(4 + parcels_size));
  const std::string parcels_path = parcels_file.name();
  const std::string points_path = points_file.name();
  const std::string report_path = Folder() + "/wkz_zestawnica.txt";
  const std::string list_path = Folder() + "/do_poprawy.csv";
  std::filesystem::remove(report_path);
  std::filesystem::remove(list_path);

  const zestawnica::plain::Sections sections =
      zestawnica::plain::SectionsOf(zestawnica::plain::Lines(input.substr(4 + parcels_size)));
  zestawnica::WorkingData data;
  std::vector<zestawnica::plain::Line> lines;
  std::optional<zestawnica::Parcels> parcels;
  PlainTally plain;
  CheckingFrontEnd front_end([&](const zestawnica::WorkbookContent& content) {
    if (!parcels) __builtin_trap();
    ExpectTally(content.result, plain, lines, *parcels);
    ExpectRows(zestawnica::ListDiagnostics(data.point_lines, data.catalogue, content.result), plain);
  });
  const bool read = zestawnica::ReadFiles(data, front_end, parcels_path, points_path);
  // The same lines, in the text the records are views of.
  lines = zestawnica::plain::Lines(data.point_lines.Bytes());
  // A file that loads is refused only when it is no points file.
  if (!read) {
    if (sections.catalogue_end || front_end.load_error_file != points_path ||
        *front_end.load_error != zestawnica::LoadFailureText(points_path) || data.catalogue.Count() != 0) {
      __builtin_trap();
    }
    return 0;
  }
  if (!sections.catalogue_end || front_end.load_error) __builtin_trap();

  for (int32_t position = 0; position < data.catalogue.Count(); ++position) {
    zestawnica::AttributeEntry& entry = data.catalogue.entry(position);
    entry.ticked = entry.enabled && (mask >> (position % 8) & 1);
  }
  zestawnica::Progress silent(nullptr);
  std::string parcels_error;
  try {
    parcels = zestawnica::ReadParcels(data.parcel_lines, silent);
  } catch (const zestawnica::Error& error) {
    parcels_error = error.what();
  }
  if (parcels) {
    plain = TallyPlainly(lines, sections.first_record, data.catalogue, *parcels);
    ExpectTally(zestawnica::TallyPoints(data.point_lines, data.catalogue, *parcels, silent, {1}), plain, lines,
                *parcels);
  }

  zestawnica::ReportTarget target{report_path, -1, "wkz_zestawnica.txt"};
  target.format = kFormats[options & 3];
  if (options & 4) target.diagnostics_path = list_path;
  if (options & 8 && target.format != zestawnica::ReportFormat::kXlsx) {
    target.encoding = zestawnica::ReportEncoding::kUtf8;
  }
  bool failed = false;
  try {
    zestawnica::RunStatistics(data, front_end, target);
  } catch (const zestawnica::Error& error) {
    // Only the parcels file's own errors, placed in it, fail a run.
    if (parcels || error.what() != parcels_error || error.place().rfind(parcels_path + ":", 0) != 0) {
      __builtin_trap();
    }
    failed = true;
  }
  if (!failed && (!parcels || !front_end.announced)) __builtin_trap();
  const auto files = std::distance(std::filesystem::directory_iterator(Folder()),
                                   std::filesystem::directory_iterator());
  if (files != (failed ? 0 : 1 + (options & 4 ? 1 : 0))) __builtin_trap();
  return 0;
}
