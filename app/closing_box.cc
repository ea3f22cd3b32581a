#include "app/closing_box.h"

#include "platform/path_separator.h"
#include "text/error.h"

namespace zestawnica {

namespace {

constexpr char kOpenReport[] = "&Otwórz raport";

// The name of a workbook kept beside report: its name up to the last "."
// (the whole name when it has none) and ".xlsx".
std::string WorkbookName(const std::string& report) {
  const size_t slash = report.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? report : report.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".xlsx";
}

std::string FolderOf(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Asks where to save workbook, proposing its name beside report, and saves
// it there; after a failure, told in a box, asks again from the documents.
// Returns the file saved, or an empty name when the dialog was cancelled.
std::string SaveWorkbookBeside(ClosingBoxDesk& desk, const WorkbookContent& workbook, const std::string& report) {
  const std::string name = WorkbookName(report);
  std::string proposed = FolderOf(report) + name;
  for (;;) {
    const std::string chosen = desk.AskWorkbookName(proposed);
    if (chosen.empty()) return chosen;
    try {
      SaveWorkbook(workbook, chosen);
      return chosen;
    } catch (const InOutError& error) {
      desk.ShowErrorInBox("Nie udało się zapisać arkusza " + chosen + ": " + error.reason());
    }
    proposed = PathIn(desk.DocumentsFolder(), name);
  }
}

}  // namespace

void ShowClosingBox(ClosingBoxDesk& desk, const std::string& text, const std::string& report) {
  if (desk.AskInBox(text, {kOpenReport}) == 0) desk.OpenInViewer(report, kReportNotOpened);
}

void ShowClosingBoxWithWorkbook(ClosingBoxDesk& desk, const std::string& text, const std::string& report,
                                const WorkbookContent& workbook) {
  std::string saved;
  for (;;) {
    const std::string told = saved.empty() ? text : text + "\n" + "Arkusz zapisałem do pliku " + saved;
    const char* const third = saved.empty() ? "Zapisz &arkusz…" : "Otwórz &arkusz";
    const int pressed = desk.AskInBox(told, {kOpenReport, third});
    if (pressed == 0) desk.OpenInViewer(report, kReportNotOpened);
    if (pressed == 1 && !saved.empty()) desk.OpenInViewer(saved, kWorkbookNotOpened);
    if (pressed != 1 || !saved.empty()) return;
    saved = SaveWorkbookBeside(desk, workbook, report);
  }
}

}  // namespace zestawnica
