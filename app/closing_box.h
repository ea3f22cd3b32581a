// The window's closing box, which tells where the report is: "Otwórz
// raport" beside OK, and for a run whose counts can be kept as a workbook
// "Zapisz arkusz…", which saves it where a save dialog says.
#ifndef ZESTAWNICA_APP_CLOSING_BOX_H_
#define ZESTAWNICA_APP_CLOSING_BOX_H_

#include <string>
#include <vector>

#include "report/workbook.h"

namespace zestawnica {

// What the closing box needs of the window's toolkit. Texts and names are
// UTF-8; a "&" in a button's caption marks its Alt key.
class ClosingBoxDesk {
 public:
  virtual ~ClosingBoxDesk() = default;

  // Shows the information box "Komunikat" with text and the buttons extras
  // beside OK, which is the default and answers Escape and a close, and
  // waits. Returns the position in extras of the button pressed, -1 for OK.
  virtual int AskInBox(const std::string& text, const std::vector<std::string>& extras) = 0;
  // Shows the error box "Komunikat" with text, and waits.
  virtual void ShowErrorInBox(const std::string& text) = 0;
  // Hands file to the desktop's default program for it, without waiting;
  // where none can be started, a box says not_opened and the file's name.
  virtual void OpenInViewer(const std::string& file, const char* not_opened) = 0;
  // Asks in a save dialog captioned "Zapisz arkusz" for the name of a
  // workbook, proposing proposed. Returns it, empty when cancelled.
  virtual std::string AskWorkbookName(const std::string& proposed) = 0;
  // The user's documents folder.
  virtual std::string DocumentsFolder() = 0;
};

// What the box says, before the file's name, when no program opens it.
inline constexpr char kReportNotOpened[] = "Nie udało się otworzyć raportu. Wynik jest w pliku ";
inline constexpr char kWorkbookNotOpened[] = "Nie udało się otworzyć arkusza. Arkusz jest w pliku ";

// The box telling text, with "Otwórz raport", which opens report (an
// absolute name).
void ShowClosingBox(ClosingBoxDesk& desk, const std::string& text, const std::string& report);

// The box with a third button, "Zapisz arkusz…", which asks where to save
// workbook, proposing report's name with ".xlsx" beside it, saves it there
// and brings the box back: after a save, saying where, with "Otwórz
// arkusz" in its place; a workbook that cannot be saved is told in an
// error box and another place asked for, starting in the documents; the
// dialog cancelled, the box comes back as it was. Ends when the box is
// closed or a file opened.
void ShowClosingBoxWithWorkbook(ClosingBoxDesk& desk, const std::string& text, const std::string& report,
                                const WorkbookContent& workbook);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_CLOSING_BOX_H_
