// The main window: two file fields, "Czytaj", "Statystyka", a progress bar
// and the check list of the attributes.
#ifndef ZESTAWNICA_APP_MAIN_WINDOW_H_
#define ZESTAWNICA_APP_MAIN_WINDOW_H_

#include <QWidget>

#include "app/front_end.h"
#include "app/working_data.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zestawnica {

class CheckListBox;
class FileNameEdit;

class MainWindow : public QWidget, public FrontEnd {
  Q_OBJECT

 public:
  // A window over data, which must outlive it; program_path is the full
  // name of the program file, whose folder receives the report where a
  // file can be created there (else the folder of the parcels file read).
  MainWindow(WorkingData& data, const QString& program_path, QWidget* parent = nullptr);

  QFrame* panel;
  QLabel* parcelsLabel;
  QLabel* pointsLabel;
  FileNameEdit* parcelsField;
  FileNameEdit* pointsField;
  QPushButton* readButton;
  QPushButton* statisticsButton;
  QProgressBar* progressBar;
  CheckListBox* attributeList;

  // FrontEnd.
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressMinimum(int32_t minimum) override;
  void SetProgressMaximum(int32_t maximum) override;
  void SetProgressPosition(int32_t position) override;
  void ShowCatalogue(const Catalogue& catalogue) override;
  void ShowMessage(const std::string& text, Icon icon) override;
  // The closing box, with "Otwórz raport" beside OK, which stays the
  // default: that button opens the report in the desktop's viewer, or,
  // where none opens, tells where the report is.
  void ShowReportWritten(const std::string& text, const std::string& path) override;
  void ShowLoadError(const std::string& text, const LoadError& error) override;
  void EndProgram(int code) override;

 signals:
  // The program must end with exit code.
  void programEnded(int code);

 protected:
  bool event(QEvent* event) override;

 private:
  void SetProgramFolder(const QString& program_path);
  void onReadClicked();
  void onStatisticsClicked();
  void onAttributeToggled();

  // Runs command with both command buttons disabled, then enables what
  // the state it left allows.
  void RunCommand(void (MainWindow::*command)());
  // The list takes ticks and focus, and "Statystyka" may run, only over a
  // valid reading: after a failed "Czytaj" the earlier rows stay in view,
  // disabled.
  void ShowReadingState();
  // Grows the window by extra pixels, keeping its frame above the bottom
  // of the screen's available area: it moves up first, then stops growing
  // (the list then scrolls).
  void GrowBy(int extra);

  // Runs handler as an event of this window, so that an error leaving it
  // reaches the application's event dispatch without crossing Qt's signal
  // machinery.
  void Dispatch(void (MainWindow::*handler)());

  WorkingData& data_;
  bool reading_valid_ = false;  // the last "Czytaj" read both files
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_MAIN_WINDOW_H_
