// The main window: two file fields, "Czytaj", "Statystyka", a progress bar
// and the check list of the attributes.
#ifndef ZESTAWNICA_APP_MAIN_WINDOW_H_
#define ZESTAWNICA_APP_MAIN_WINDOW_H_

#include <QWidget>
#include <functional>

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
  // name of the program file, whose folder receives the report.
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

  // Runs handler as an event of this window, so that an error leaving it
  // reaches the application's event dispatch without crossing Qt's signal
  // machinery.
  void Dispatch(void (MainWindow::*handler)());

  WorkingData& data_;
  bool reading_valid_ = false;  // the last "Czytaj" read both files
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_MAIN_WINDOW_H_
