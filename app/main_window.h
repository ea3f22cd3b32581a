// The main window: two file fields, "Czytaj", "Statystyka", a progress bar
// and the check list of the attributes.
#ifndef ZESTAWNICA_APP_MAIN_WINDOW_H_
#define ZESTAWNICA_APP_MAIN_WINDOW_H_

#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "app/closing_box.h"
#include "app/commands.h"
#include "app/front_end.h"
#include "app/window_commands.h"
#include "app/window_place.h"
#include "app/working_data.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QSettings;

namespace zestawnica {

class CheckListBox;
class FileNameEdit;

// PlaceOnScreen of app/window_place.h for Qt's rectangles.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);

class MainWindow : public QWidget, public FrontEnd, private ClosingBoxDesk, private CommandDesk {
  Q_OBJECT

 public:
  // A window over data, which must outlive it; program_path is the full
  // name of the program file. settings, which must outlive the window too,
  // is where an installed program keeps the two files last read, and
  // starts with them; an installed program
  // writes no report into its own folder, which belongs to the system,
  // and its dialogs start in the working folder. Without settings (a copy
  // run from a folder of its own) the report goes into the program's
  // folder where a file can be created there, and the dialogs start there.
  MainWindow(WorkingData& data, const QString& program_path, QSettings* settings = nullptr,
             QWidget* parent = nullptr);

  // Fills the fields with the files given on the command line, shared out
  // by ShareOutFiles (app/file_fields.h). Returns the files left without a
  // field, in order.
  QStringList SetFiles(const QStringList& files);

  // FrontEnd.
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressMinimum(int32_t minimum) override;
  void SetProgressMaximum(int32_t maximum) override;
  void SetProgressPosition(int32_t position) override;
  void StillWorking() override;
  void ShowCatalogue(const Catalogue& catalogue) override;
  void ShowMessage(const std::string& text, Icon icon) override;
  // The closing box, with "Otwórz raport" beside OK, which stays the
  // default: that button hands the report to the desktop's viewer, and
  // where no launcher starts, tells where the report is.
  void ShowReportWritten(const std::string& text, const std::string& path) override;
  // The closing box with a third button, "Zapisz arkusz…", which saves the
  // run's counts as a workbook where a save dialog says, and brings the box
  // back: after a save, saying where, with "Otwórz arkusz" in its place; a
  // workbook that cannot be saved is told in an error box, and the report
  // stays as written.
  void ShowReportWrittenWithWorkbook(const std::string& text, const std::string& path,
                                     const WorkbookContent& workbook) override;
  // The box names the file, and the system's reason below it.
  void ShowLoadError(const std::string& text, const LoadError& error) override;

 protected:
  // While a command works, input to the window and its controls (but not
  // to the boxes and dialogs it opens) is dropped: one command at a time.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A file dropped anywhere but on a field goes to the field its
  // extension names.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private slots:
  void onReadClicked();
  void onStatisticsClicked();
  void onAttributeTicksChanged();

 private:
  void createFileFields();
  void createCommandButtons();
  void createProgressBar();
  void createPanel();
  void createAttributeList();
  void createConnections();
  void SetStartFolders(const QString& program_path);
  void ShowLastFilesRead();

  // Runs command with both command buttons disabled and the window's
  // input dropped while it paints on (its progress lets the window's
  // events through), shows an error that leaves it in the error box, then
  // enables what the state it left allows.
  void RunCommand(void (MainWindow::*command)());
  // "Czytaj" over the files the fields name.
  void Read();
  // Lets the window paint, and the boxes and dialogs it opens work, while
  // a command runs; its own input is dropped meanwhile (eventFilter).
  void PaintWhileWorking();
  // "Statystyka" into where the window's reports go.
  void CountAndEnd();

  // The list takes ticks and focus, and "Statystyka" may run, only over a
  // valid reading: after a failed "Czytaj" the earlier rows stay in view,
  // disabled.
  void ShowReadingState();
  // Opens at the designed place, or as near it as keeps all of the window
  // on the screen that place lies on.
  void PlaceAtDesignedPlace();
  // Grows the window by extra pixels as GrownFrame (app/window_place.h)
  // says, within the screen's available area.
  void GrowBy(int extra);

  // ClosingBoxDesk. The desktop's launcher, which OpenInViewer does not
  // wait for, opens the files.
  int AskInBox(const std::string& text, const std::vector<std::string>& extras) override;
  void ShowErrorInBox(const std::string& text) override;
  void OpenInViewer(const std::string& file, const char* not_opened) override;
  std::string AskWorkbookName(const std::string& proposed) override;
  std::string DocumentsFolder() override;

  // CommandDesk. An installed program keeps the files read in its
  // settings; the program ends as the window closes.
  void ShowErrorBox(const std::string& message, const std::string& reason) override;
  std::string AskReportName() override;
  void KeepFilesRead(const std::string& parcels, const std::string& points) override;
  void EndProgram() override;

  WorkingData& data_;
  QSettings* settings_;  // an installed program's; null for a copy of its own
  WindowCommands commands_{data_, *this, *this};
  bool working_ = false;  // a command runs

  QLabel* parcelsLabel_;
  QLabel* pointsLabel_;
  FileNameEdit* parcelsField_;
  FileNameEdit* pointsField_;
  QPushButton* readButton_;
  QPushButton* statisticsButton_;
  QProgressBar* progressBar_;
  QFrame* panel_;
  CheckListBox* attributeList_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_MAIN_WINDOW_H_
