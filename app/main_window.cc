#include "app/main_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/check_list_box.h"
#include "app/commands.h"
#include "app/file_name_edit.h"
#include "text/cp1250.h"
#include "text/text.h"
#include "report/report.h"

namespace zestawnica {

namespace {

// Carries a handler of the window to its event().
class HandlerEvent : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  explicit HandlerEvent(void (MainWindow::*handler)()) : QEvent(Kind()), handler(handler) {}
  void (MainWindow::*handler)();
};

QString FromCp1250(const std::string& bytes) { return QString::fromStdString(Cp1250ToUtf8(bytes)); }

// The file name of a field as the commands use it: every double quote removed.
std::string LoadName(const FileNameEdit* field) {
  std::string storage;
  return std::string(RemoveQuotes(field->FileName().toStdString(), &storage));
}

}  // namespace

MainWindow::MainWindow(WorkingData& data, const QString& program_path, QWidget* parent)
    : QWidget(parent), data_(data) {
  setWindowTitle("Statystyka");
  QFont font("Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  setFont(font);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  panel = new QFrame(this);
  panel->setFixedHeight(124);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);

  QFont bold = font;
  bold.setBold(true);
  parcelsLabel = new QLabel("Działki :", panel);
  parcelsLabel->setGeometry(10, 7, 49, 13);
  parcelsLabel->setFont(bold);
  pointsLabel = new QLabel("Punkty :", panel);
  pointsLabel->setGeometry(10, 33, 48, 13);
  pointsLabel->setFont(bold);

  parcelsField = new FileNameEdit(panel);
  parcelsField->setGeometry(60, 5, 300, 21);
  parcelsField->setText("Dzialki.edz");
  pointsField = new FileNameEdit(panel);
  pointsField->setGeometry(60, 31, 300, 21);
  pointsField->setText("Punkty.acs");

  readButton = new QPushButton("Czytaj", panel);
  readButton->setGeometry(372, 31, 75, 21);
  statisticsButton = new QPushButton("Statystyka", panel);
  statisticsButton->setGeometry(460, 31, 75, 21);
  statisticsButton->setEnabled(false);

  progressBar = new QProgressBar(panel);
  progressBar->setGeometry(12, 83, 525, 17);
  progressBar->setRange(0, 100);
  progressBar->setTextVisible(false);
  progressBar->hide();

  attributeList = new CheckListBox(this);
  attributeList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(attributeList);

  setTabOrder(parcelsField, pointsField);
  setTabOrder(pointsField, statisticsButton);
  setTabOrder(statisticsButton, readButton);
  setTabOrder(readButton, attributeList);

  // The designed outer size is 589 x 158 with a frame of 4-pixel borders
  // and a 30-pixel caption: a client area of 581 x 124, all panel.
  move(582, 191);
  resize(581, 124);

  connect(readButton, &QPushButton::clicked, this, [this] { Dispatch(&MainWindow::onReadClicked); });
  connect(statisticsButton, &QPushButton::clicked, this, [this] { Dispatch(&MainWindow::onStatisticsClicked); });
  connect(attributeList, &CheckListBox::clickCheck, this, [this] { Dispatch(&MainWindow::onAttributeToggled); });

  SetProgramFolder(program_path);
}

void MainWindow::Dispatch(void (MainWindow::*handler)()) {
  HandlerEvent event(handler);
  QCoreApplication::sendEvent(this, &event);
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == HandlerEvent::Kind()) {
    (this->*static_cast<HandlerEvent*>(event)->handler)();
    return true;
  }
  return QWidget::event(event);
}

void MainWindow::SetProgramFolder(const QString& program_path) {
  data_.program_dir = ProgramDirOf(program_path.toStdString());
  parcelsField->SetInitialDir(QString::fromStdString(data_.program_dir));
  pointsField->SetInitialDir(QString::fromStdString(data_.program_dir));
}

void MainWindow::onReadClicked() {
  // "Statystyka" goes off either way: after a file that could not be
  // loaded the rows' dictionaries are released, and until a reading
  // succeeds nothing may reach them; after a reading every row is unticked.
  reading_valid_ = ReadFiles(data_, *this, LoadName(parcelsField), LoadName(pointsField));
  statisticsButton->setEnabled(false);
}

void MainWindow::onStatisticsClicked() {
  RunStatistics(data_, *this,
                ReportTarget{ReportPathIn(data_.program_dir), -1, std::string(kReportName)});
}

void MainWindow::onAttributeToggled() {
  for (int row = 0; row < attributeList->RowCount() && row < data_.catalogue.Count(); ++row) {
    data_.catalogue.entry(row).ticked = attributeList->IsTicked(row);
  }
  const bool any_ticked = reading_valid_ && data_.catalogue.AnyTicked();
  if (any_ticked != statisticsButton->isEnabled()) statisticsButton->setEnabled(any_ticked);
}

void MainWindow::ShowProgress() { progressBar->show(); }

void MainWindow::HideProgress() { progressBar->hide(); }

void MainWindow::SetProgressMinimum(int32_t minimum) { progressBar->setMinimum(minimum); }

void MainWindow::SetProgressMaximum(int32_t maximum) { progressBar->setMaximum(maximum); }

void MainWindow::SetProgressPosition(int32_t position) { progressBar->setValue(position); }

void MainWindow::ShowCatalogue(const Catalogue& catalogue) {
  attributeList->Clear();
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    attributeList->SetRowEnabled(attributeList->AddRow(FromCp1250(entry.name)), entry.enabled);
  }
  resize(width(), height() + attributeList->RowCount() * (attributeList->RowHeight() + 1));
}

void MainWindow::ShowMessage(const std::string& text, Icon icon) {
  QMessageBox box(icon == Icon::kError ? QMessageBox::Critical : QMessageBox::Information,
                  "Komunikat", QString::fromStdString(text), QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void MainWindow::ShowLoadError(const std::string& text, const LoadError&) {
  ShowMessage(text, Icon::kError);
}

void MainWindow::EndProgram(int code) { emit programEnded(code); }

}  // namespace zestawnica
