#include "app/main_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "app/check_list_box.h"
#include "app/commands.h"
#include "app/file_name_edit.h"
#include "app/report_place.h"
#include "text/cp1250.h"
#include "text/text.h"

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

// Shows the program's message box, "Komunikat", over every window of the
// program: OK its default, and its answer to Escape or a close; a button
// extra beside OK when given. Returns whether extra was pressed.
bool ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, const QString& extra = QString()) {
  QMessageBox box(icon, "Komunikat", text, QMessageBox::Ok, parent);
  const QPushButton* extra_button = extra.isEmpty() ? nullptr : box.addButton(extra, QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return extra_button != nullptr && box.clickedButton() == extra_button;
}

// The file name of a field as the commands use it: every double quote removed.
std::string LoadName(const FileNameEdit* field) {
  std::string storage;
  return std::string(RemoveQuotes(field->FileName().toStdString(), &storage));
}

// The designed 75 x 21 of a command button, or more where the platform's
// font needs more for the text.
void KeepDesignedSize(QPushButton* button) {
  const QStyle* style = button->style();
  const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                      2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
  button->setFixedSize(std::max(75, text.width() + margins), std::max(21, text.height() + margins));
}

// Return or Enter on button, when it has the focus, presses it as the space
// bar does.
void PressOnReturn(QAbstractButton* button) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    new QShortcut(QKeySequence(key), button, button, &QAbstractButton::click, Qt::WidgetShortcut);
  }
}

}  // namespace

MainWindow::MainWindow(WorkingData& data, const QString& program_path, QWidget* parent)
    : QWidget(parent), data_(data) {
  setWindowTitle("Statystyka");
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  QFont bold = font();
  bold.setBold(true);
  parcelsLabel = new QLabel("Działki :", panel);
  parcelsLabel->setFont(bold);
  pointsLabel = new QLabel("Punkty :", panel);
  pointsLabel->setFont(bold);

  parcelsField = new FileNameEdit("Działki (*.edz)", panel);
  parcelsField->setText("Dzialki.edz");
  pointsField = new FileNameEdit("Punkty (*.acs)", panel);
  pointsField->setText("Punkty.acs");

  readButton = new QPushButton("&Czytaj", panel);
  KeepDesignedSize(readButton);
  statisticsButton = new QPushButton("&Statystyka", panel);
  KeepDesignedSize(statisticsButton);
  statisticsButton->setEnabled(false);

  progressBar = new QProgressBar(panel);
  progressBar->setFixedHeight(17);
  QSizePolicy keeps_place = progressBar->sizePolicy();
  keeps_place.setRetainSizeWhenHidden(true);
  progressBar->setSizePolicy(keeps_place);
  progressBar->setRange(0, 100);
  progressBar->setTextVisible(false);
  progressBar->hide();

  // The designed panel, 581 wide: the labels from x 10, the fields up to
  // 12 pixels before "Czytaj", "Statystyka" 13 pixels after it and 46 from
  // the right edge; the fields 5 pixels apart from y 5, the bar 83 down,
  // 24 above the bottom. The fields take whatever the labels leave and
  // every pixel the window gains; the bar keeps its place when hidden.
  const int frame = panel->frameWidth();
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(10 - frame, 5 - frame, 46 - frame, 24 - frame);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(5);
  grid->addWidget(parcelsLabel, 0, 0);
  grid->addWidget(parcelsField, 0, 1);
  grid->addWidget(pointsLabel, 1, 0);
  grid->addWidget(pointsField, 1, 1);
  grid->setColumnMinimumWidth(2, 12);
  grid->addWidget(readButton, 1, 3);
  grid->setColumnMinimumWidth(4, 13);
  grid->addWidget(statisticsButton, 1, 5);
  grid->setColumnStretch(1, 1);
  grid->setRowMinimumHeight(2, 26);  // one spacing is left out around an empty row
  grid->addWidget(progressBar, 3, 0, 1, 6);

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
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           readButton, statisticsButton, parcelsField->browseButton(), pointsField->browseButton()}) {
    PressOnReturn(button);
  }

  // The designed outer size is 589 x 158 with a frame of 4-pixel borders
  // and a 30-pixel caption: a client area of 581 x 124, all panel (taller
  // where the platform's font needs it).
  move(582, 191);
  resize(581, panel->sizeHint().height());

  connect(readButton, &QPushButton::clicked, this, [this] { RunCommand(&MainWindow::onReadClicked); });
  connect(statisticsButton, &QPushButton::clicked, this, [this] { RunCommand(&MainWindow::onStatisticsClicked); });
  connect(parcelsField, &FileNameEdit::returnPressed, readButton, &QPushButton::click);
  connect(pointsField, &FileNameEdit::returnPressed, readButton, &QPushButton::click);
  connect(attributeList, &CheckListBox::clickCheck, this, [this] { Dispatch(&MainWindow::onAttributeToggled); });

  SetProgramFolder(program_path);
  ShowReadingState();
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
  // The dialogs open where the report goes: the program's folder where it
  // can take the report, else the working folder, where the default names
  // are read.
  const QString dialog_dir = CanCreateFilesIn(data_.program_dir)
                                 ? QString::fromStdString(data_.program_dir)
                                 : QDir::currentPath();
  parcelsField->SetInitialDir(dialog_dir);
  pointsField->SetInitialDir(dialog_dir);
}

void MainWindow::RunCommand(void (MainWindow::*command)()) {
  readButton->setEnabled(false);
  statisticsButton->setEnabled(false);
  Dispatch(command);
  readButton->setEnabled(true);
  ShowReadingState();
}

void MainWindow::ShowReadingState() {
  attributeList->setEnabled(reading_valid_ && attributeList->RowCount() > 0);
  statisticsButton->setEnabled(reading_valid_ && data_.catalogue.AnyTicked());
}

void MainWindow::onReadClicked() {
  // Until a reading succeeds nothing may reach the rows' dictionaries:
  // a file that could not be loaded released them. After a reading every
  // row is unticked.
  reading_valid_ = false;
  if (!ReadFiles(data_, *this, LoadName(parcelsField), LoadName(pointsField))) return;
  reading_valid_ = true;
}

void MainWindow::onStatisticsClicked() {
  const std::string parcels_dir = QFileInfo(QString::fromStdString(data_.parcels_name)).absolutePath().toStdString();
  try {
    RunStatistics(data_, *this, WindowReportTarget(data_.program_dir, parcels_dir));
  } catch (...) {
    progressBar->hide();  // a full bar would read as success
    throw;
  }
  reading_valid_ = false;  // the run released the data
}

void MainWindow::onAttributeToggled() {
  for (int row = 0; row < attributeList->RowCount() && row < data_.catalogue.Count(); ++row) {
    data_.catalogue.entry(row).ticked = attributeList->IsTicked(row);
  }
  ShowReadingState();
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
  GrowBy(attributeList->RowCount() * (attributeList->RowHeight() + 1));
}

void MainWindow::GrowBy(int extra) {
  const QRect available = screen()->availableGeometry();
  const QRect outer = frameGeometry();
  const int frame_height = outer.height() - height();
  const int new_height = std::min(height() + extra, available.height() - frame_height);
  const int overflow = outer.top() + frame_height + new_height - (available.bottom() + 1);
  if (overflow > 0) move(pos().x(), std::max(available.top(), outer.top() - overflow));
  resize(width(), new_height);
}

void MainWindow::ShowMessage(const std::string& text, Icon icon) {
  ShowBox(this, icon == Icon::kError ? QMessageBox::Critical : QMessageBox::Information,
          QString::fromStdString(text));
}

void MainWindow::ShowReportWritten(const std::string& text, const std::string& path) {
  if (!ShowBox(this, QMessageBox::Information, QString::fromStdString(text), "Otwórz raport")) return;
  const QString report = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  // A desktop without a viewer for text files opens nothing: the user is
  // told where the report is instead.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(report))) {
    ShowBox(this, QMessageBox::Warning, "Nie udało się otworzyć raportu. Wynik jest w pliku " + report);
  }
}

void MainWindow::ShowLoadError(const std::string& text, const LoadError&) {
  ShowMessage(text, Icon::kError);
}

void MainWindow::EndProgram(int code) { emit programEnded(code); }

}  // namespace zestawnica
