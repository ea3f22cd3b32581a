// What the commands need of the program's front end (the window, or the
// command-line tool): the check list, the progress bar and message boxes.
#ifndef ZESTAWNICA_APP_FRONT_END_H_
#define ZESTAWNICA_APP_FRONT_END_H_

#include <string>

#include "load/progress.h"
#include "report/workbook.h"
#include "app/working_data.h"
#include "text/error.h"

namespace zestawnica {

class FrontEnd : public ProgressBar {
 public:
  enum class Icon { kInformation, kError };

  // Shows catalogue's entries as the rows of the check list, unticked,
  // the disabled ones not tickable. Called once the entries are read and
  // before their dictionaries are.
  virtual void ShowCatalogue(const Catalogue& catalogue) = 0;

  // Shows a modal message box captioned "Komunikat" with one OK button and
  // waits until it is closed. text is UTF-8.
  virtual void ShowMessage(const std::string& text, Icon icon) = 0;

  // Tells, as text says, that the report is written at path: by default
  // the information box of ShowMessage.
  virtual void ShowReportWritten(const std::string& text, const std::string& /*path*/) {
    ShowMessage(text, Icon::kInformation);
  }

  // ShowReportWritten for a run whose counts can also be kept as a
  // workbook: while this call lasts, SaveWorkbook(workbook, path) writes
  // it (report/workbook.h). By default ShowReportWritten alone.
  virtual void ShowReportWrittenWithWorkbook(const std::string& text, const std::string& path,
                                             const WorkbookContent& /*workbook*/) {
    ShowReportWritten(text, path);
  }

  // Tells that the file named in text could not be loaded, for error.
  virtual void ShowLoadError(const std::string& text, const LoadError& error) = 0;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_FRONT_END_H_
