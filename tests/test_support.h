// Helpers shared by the tests: temporary folders, whole files, and a front
// end that records what the commands ask of it.
#ifndef ZESTAWNICA_TESTS_TEST_SUPPORT_H_
#define ZESTAWNICA_TESTS_TEST_SUPPORT_H_

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/front_end.h"
#include "catalogue/catalogue.h"
#include "load/loaded_text.h"
#include "tally/tally_result.h"

namespace zestawnica::testing {

// A new empty folder, removed with its content when the object goes.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  // The path of name (UTF-8) inside the folder, as Utf8Of gives it.
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// A path given in UTF-8 as a path of the standard library, and back with
// forward slashes, which Windows takes too: on Windows, the plain
// conversions would go through the ANSI code page.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// Whole files at paths in UTF-8.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// The names of the files in folder, sorted, in UTF-8.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);

// When the file at path was last written, as the system tells it.
timespec ModifiedTime(const std::string& path);

// The path of a file of the test fixtures.
std::string Fixture(const std::string& relative);

// Appends a ticked entry named name to catalogue and its counts to result:
// with_dictionary, a dictionary of codes (key, description) in the order
// given, and counts by code in that order, then by district.
void AddTickedEntry(Catalogue& catalogue, TallyResult& result, const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& codes,
                    std::vector<int64_t> counts, bool with_dictionary = true);

// The number of lines of text, as the walker reads them.
int64_t CountLines(const LoadedText& text);

// As another program would (from another process; on Windows, where
// sharing goes by handle, through handles of its own): overwrites the file
// at points with a few bytes of garbage and cuts the file at parcels short.
// True when that was done, and in less than a second: nothing this
// program does with its input files may hold a program that writes them.
bool RewriteInputsElsewhere(const std::string& points, const std::string& parcels);

// The locale of a Polish desktop (pl_PL.UTF-8, whose numbers take a
// decimal comma; Windows' Polish_Poland.1250) set for the whole process
// while this lives, as the window's toolkit sets the desktop's, and the
// earlier one after. A Linux system that lacks the locale has it
// generated: among the system's locales where this user may add one, else
// into a folder of its own that LOCPATH names meanwhile. set() is false
// only where neither works.
class PolishLocale {
 public:
  PolishLocale();
  PolishLocale(const PolishLocale&) = delete;
  PolishLocale& operator=(const PolishLocale&) = delete;
  ~PolishLocale();

  bool set() const { return set_; }

 private:
  std::string earlier_;
  std::optional<std::string> earlier_path_;  // LOCPATH before
  std::optional<TempDir> own_;
  bool set_ = false;
};

// What program, a Python 3 program run by Debian's python3 (with its
// openpyxl) on the workbook at path (its sys.argv[1]), prints; "failed: "
// and what it said where it fails (always where !kPythonReads).
std::string ReadWithPython(const std::string& program, const std::string& path);

// Whether ReadWithPython runs: a Windows build, run under Wine, has no
// Debian python3 at hand.
#ifdef _WIN32
inline constexpr bool kPythonReads = false;
#else
inline constexpr bool kPythonReads = true;
#endif
// Why a test skips where Python does not read.
inline constexpr char kNoPython[] = "Debian's python3 does not run beside a Windows build";

// Why a test skips where PolishLocale is not set.
inline constexpr char kNoPolishLocale[] = "the locale pl_PL.UTF-8 is missing and could not be generated (localedef)";

// number as the C library's printf writes it ("%g") in the thread's locale.
std::string PrintfNumber(double number);

// The numbers of the workbook at path as a reader meets them, a line each:
// "comma <part> <text>" for any number in an XML part of it written with a
// decimal comma, then, as openpyxl (Debian's python3) reads them, "width
// <the width of column A of the first sheet>", "margins <left> <top>" of
// that sheet's printed page, and "time <label>: <ISO time>" for each time
// in "Informacje".
std::string WorkbookNumbersRead(const std::string& path);

// Records every call of the commands.
class RecordingFrontEnd : public FrontEnd {
 public:
  struct Message {
    std::string text;
    Icon icon;
  };

  void ShowProgress() override { progress_shown = true; }
  void HideProgress() override { progress_shown = false; }
  void SetProgressMinimum(int32_t minimum) override { progress_minimum = minimum; }
  void SetProgressMaximum(int32_t maximum) override { progress_maximum = maximum; }
  void SetProgressPosition(int32_t position) override { positions.push_back(position); }
  void StillWorking() override { ++still_working; }
  void ShowCatalogue(const Catalogue& catalogue) override { shown_rows.push_back(catalogue.Count()); }
  void ShowMessage(const std::string& text, Icon icon) override { messages.push_back({text, icon}); }
  void ShowLoadError(const std::string& text, const LoadError&) override {
    messages.push_back({text, Icon::kError});
  }

  bool progress_shown = false;
  int32_t progress_minimum = -1;
  int32_t progress_maximum = -1;
  std::vector<int32_t> positions;
  int still_working = 0;
  std::vector<int32_t> shown_rows;
  std::vector<Message> messages;
};

}  // namespace zestawnica::testing

#endif  // ZESTAWNICA_TESTS_TEST_SUPPORT_H_
