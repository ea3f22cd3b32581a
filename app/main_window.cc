#include "app/main_window.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/application.h"
#include "app/check_list_box.h"
#include "app/commands.h"
#include "app/file_fields.h"
#include "app/file_name_edit.h"
#include "app/report_place.h"
#include "app/window_place.h"
#include "report/report.h"
#include "report/workbook.h"
#include "text/cp1250.h"

namespace zestawnica {

namespace {

// The designed outer size is 589 x 158 with a frame of 4-pixel borders and
// a 30-pixel caption around a client area of 581 x 124. The frame's true
// size is known only once the window manager has framed the window.
constexpr int kDesignedWidth = 581;
constexpr QMargins kDesignedFrame(4, 30, 4, 4);

// Where an installed program keeps the files last read.
constexpr const char* kLastParcelsKey = "files/parcels";
constexpr const char* kLastPointsKey = "files/points";

QString FromCp1250(const std::string& bytes) { return QString::fromStdString(Cp1250ToUtf8(bytes)); }

// Shows the program's message box, "Komunikat", over every window of the
// program: OK its default, and its answer to Escape or a close; the
// buttons extras beside OK. Returns the position in extras of the button
// pressed, or -1 for OK.
int ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
            const std::vector<std::string>& extras = {}) {
  QMessageBox box(icon, "Komunikat", text, QMessageBox::Ok, parent);
  std::vector<const QAbstractButton*> extra_buttons;
  for (const std::string& extra : extras) {
    extra_buttons.push_back(box.addButton(QString::fromStdString(extra), QMessageBox::ActionRole));
  }
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  const auto pressed = std::find(extra_buttons.begin(), extra_buttons.end(), box.clickedButton());
  return pressed == extra_buttons.end() ? -1 : static_cast<int>(pressed - extra_buttons.begin());
}

// Asks in the program's save dialog, captioned title, for the name of a
// file of filter to write, proposing proposed and adding suffix to a name
// without one. Returns the name, or an empty one when cancelled.
QString AskSaveName(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                    const QString& suffix) {
  QFileDialog dialog(parent, title, proposed, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// The file name of a field as the commands use it (LoadNameOf).
std::string LoadName(const FileNameEdit* field) { return LoadNameOf(field->FileName().toStdString()); }

QRect QtRect(const ScreenRect& rect) { return QRect(rect.left, rect.top, rect.width, rect.height); }
ScreenRect PlainRect(const QRect& rect) { return ScreenRect{rect.x(), rect.y(), rect.width(), rect.height()}; }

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

// The local files that dragged data names whose extension names a field.
QStringList FilesOfKnownKind(const QMimeData* data) {
  QStringList known;
  for (const QString& file : LocalFilesOf(data)) {
    if (KindOfFile(file) != FileKind::kOther) known << file;
  }
  return known;
}

}  // namespace

QPoint PlaceOnScreen(const QRect& frame, const QRect& available) {
  const ScreenPoint place = zestawnica::PlaceOnScreen(PlainRect(frame), PlainRect(available));
  return QPoint(place.x, place.y);
}

MainWindow::MainWindow(WorkingData& data, const QString& program_path, QSettings* settings, QWidget* parent)
    : QWidget(parent), data_(data), settings_(settings) {
  setWindowTitle("Statystyka");
  // The theme's icon where the package installed it; the program's own
  // copy for a program run from where it was built.
  setWindowIcon(QIcon::fromTheme("zestawnica", QIcon(":/zestawnica.png")));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAcceptDrops(true);

  createPanel();
  createAttributeList();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel_);
  layout->addWidget(attributeList_);
  createConnections();

  // All panel at first (taller where the platform's font needs it).
  layout->activate();
  resize(kDesignedWidth, panel_->sizeHint().height());
  PlaceAtDesignedPlace();

  SetStartFolders(program_path);
  ShowLastFilesRead();
  ShowReadingState();
}

void MainWindow::createFileFields() {
  QFont bold = font();
  bold.setBold(true);
  parcelsLabel_ = new QLabel("Działki :", panel_);
  parcelsLabel_->setObjectName("parcelsLabel");
  parcelsLabel_->setFont(bold);
  pointsLabel_ = new QLabel("Punkty :", panel_);
  pointsLabel_->setObjectName("pointsLabel");
  pointsLabel_->setFont(bold);

  parcelsField_ = new FileNameEdit("Działki (*.edz)", panel_);
  parcelsField_->setObjectName("parcelsField");
  parcelsField_->setText("Dzialki.edz");
  pointsField_ = new FileNameEdit("Punkty (*.acs)", panel_);
  pointsField_->setObjectName("pointsField");
  pointsField_->setText("Punkty.acs");
  // A dialog whose own field names no folder opens where the other file is.
  parcelsField_->SetNeighbour(pointsField_);
  pointsField_->SetNeighbour(parcelsField_);
}

void MainWindow::createCommandButtons() {
  readButton_ = new QPushButton("&Czytaj", panel_);
  readButton_->setObjectName("readButton");
  KeepDesignedSize(readButton_);
  statisticsButton_ = new QPushButton("&Statystyka", panel_);
  statisticsButton_->setObjectName("statisticsButton");
  KeepDesignedSize(statisticsButton_);
  statisticsButton_->setEnabled(false);
}

void MainWindow::createProgressBar() {
  progressBar_ = new QProgressBar(panel_);
  progressBar_->setObjectName("progressBar");
  progressBar_->setFixedHeight(17);
  QSizePolicy keeps_place = progressBar_->sizePolicy();
  keeps_place.setRetainSizeWhenHidden(true);
  progressBar_->setSizePolicy(keeps_place);
  progressBar_->setRange(0, 100);
  progressBar_->setTextVisible(false);
  progressBar_->hide();
}

void MainWindow::createPanel() {
  panel_ = new QFrame(this);
  panel_->setObjectName("panel");
  panel_->setFrameShape(QFrame::Panel);
  panel_->setFrameShadow(QFrame::Raised);
  panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  createFileFields();
  createCommandButtons();
  createProgressBar();

  // The designed panel, 581 wide: the labels from x 10, the fields up to
  // 12 pixels before "Czytaj", "Statystyka" 13 pixels after it and 46 from
  // the right edge; the fields 5 pixels apart from y 5, the bar 83 down,
  // 24 above the bottom. The fields take whatever the labels leave and
  // every pixel the window gains; the bar keeps its place when hidden.
  const int frame = panel_->frameWidth();
  auto* grid = new QGridLayout(panel_);
  grid->setContentsMargins(10 - frame, 5 - frame, 46 - frame, 24 - frame);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(5);
  grid->addWidget(parcelsLabel_, 0, 0);
  grid->addWidget(parcelsField_, 0, 1);
  grid->addWidget(pointsLabel_, 1, 0);
  grid->addWidget(pointsField_, 1, 1);
  grid->setColumnMinimumWidth(2, 12);
  grid->addWidget(readButton_, 1, 3);
  grid->setColumnMinimumWidth(4, 13);
  grid->addWidget(statisticsButton_, 1, 5);
  grid->setColumnStretch(1, 1);
  grid->setRowMinimumHeight(2, 26);  // one spacing is left out around an empty row
  grid->addWidget(progressBar_, 3, 0, 1, 6);
}

void MainWindow::createAttributeList() {
  attributeList_ = new CheckListBox(this);
  attributeList_->setObjectName("attributeList");
  attributeList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
}

void MainWindow::createConnections() {
  setTabOrder(parcelsField_, pointsField_);
  setTabOrder(pointsField_, statisticsButton_);
  setTabOrder(statisticsButton_, readButton_);
  setTabOrder(readButton_, attributeList_);
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           readButton_, statisticsButton_, parcelsField_->browseButton(), pointsField_->browseButton()}) {
    PressOnReturn(button);
  }
  connect(readButton_, &QPushButton::clicked, this, &MainWindow::onReadClicked);
  connect(statisticsButton_, &QPushButton::clicked, this, &MainWindow::onStatisticsClicked);
  connect(parcelsField_, &FileNameEdit::returnPressed, readButton_, &QPushButton::click);
  connect(pointsField_, &FileNameEdit::returnPressed, readButton_, &QPushButton::click);
  connect(attributeList_, &CheckListBox::clickCheck, this, &MainWindow::onAttributeTicksChanged);
}

void MainWindow::SetStartFolders(const QString& program_path) {
  data_.program_dir = ProgramDirOf(program_path.toStdString());
  const std::optional<std::string> program_dir =
      settings_ == nullptr ? std::optional<std::string>(data_.program_dir) : std::nullopt;
  const QString dialog_dir =
      QString::fromStdString(DialogStartFolder(program_dir, QDir::currentPath().toStdString()));
  parcelsField_->SetInitialDir(dialog_dir);
  pointsField_->SetInitialDir(dialog_dir);
}

void MainWindow::ShowLastFilesRead() {
  if (settings_ == nullptr) return;
  const QString parcels = settings_->value(kLastParcelsKey).toString();
  const QString points = settings_->value(kLastPointsKey).toString();
  if (parcels.isEmpty() || points.isEmpty()) return;
  parcelsField_->setText(TextOfChosenFile(parcels));
  pointsField_->setText(TextOfChosenFile(points));
}

QStringList MainWindow::SetFiles(const QStringList& files) {
  std::vector<std::string> given;
  for (const QString& file : files) given.push_back(file.toStdString());
  const FieldFiles shared = ShareOutFiles(given);
  if (!shared.parcels.empty()) parcelsField_->setText(QString::fromStdString(TextOfChosenFile(shared.parcels)));
  if (!shared.points.empty()) pointsField_->setText(QString::fromStdString(TextOfChosenFile(shared.points)));
  QStringList others;
  for (const std::string& file : shared.others) others << QString::fromStdString(file);
  return others;
}

void MainWindow::PlaceAtDesignedPlace() {
  const QPoint designed(kDesignedPlace.x, kDesignedPlace.y);
  const QScreen* screen = QGuiApplication::screenAt(designed);
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  move(PlaceOnScreen(QRect(designed, size().grownBy(kDesignedFrame)), screen->availableGeometry()));
}

void MainWindow::RunCommand(void (MainWindow::*command)()) {
  readButton_->setEnabled(false);
  statisticsButton_->setEnabled(false);
  working_ = true;
  qApp->installEventFilter(this);
  const auto work_done = qScopeGuard([this] {
    qApp->removeEventFilter(this);
    working_ = false;
  });
  commands_.Run([this, command] { (this->*command)(); });
  readButton_->setEnabled(true);
  ShowReadingState();
}

void MainWindow::ShowReadingState() {
  attributeList_->setEnabled(commands_.reading_valid() && attributeList_->RowCount() > 0);
  statisticsButton_->setEnabled(commands_.CanCount());
}

void MainWindow::onReadClicked() { RunCommand(&MainWindow::Read); }

void MainWindow::onStatisticsClicked() { RunCommand(&MainWindow::CountAndEnd); }

void MainWindow::onAttributeTicksChanged() {
  for (int row = 0; row < attributeList_->RowCount() && row < data_.catalogue.Count(); ++row) {
    data_.catalogue.entry(row).ticked = attributeList_->IsTicked(row);
  }
  ShowReadingState();
}

void MainWindow::Read() { commands_.Read(LoadName(parcelsField_), LoadName(pointsField_)); }

void MainWindow::KeepFilesRead(const std::string& parcels, const std::string& points) {
  if (settings_ == nullptr) return;
  settings_->setValue(kLastParcelsKey, QFileInfo(QString::fromStdString(parcels)).absoluteFilePath());
  settings_->setValue(kLastPointsKey, QFileInfo(QString::fromStdString(points)).absoluteFilePath());
}

void MainWindow::CountAndEnd() {
  const std::string parcels_dir = QFileInfo(QString::fromStdString(data_.parcels_name)).absolutePath().toStdString();
  const std::optional<std::string> program_dir =
      settings_ == nullptr ? std::optional<std::string>(data_.program_dir) : std::nullopt;
  commands_.CountAndEnd(program_dir, parcels_dir);
}

void MainWindow::ShowErrorBox(const std::string& message, const std::string& reason) {
  Application::ShowErrorBox(this, QString::fromStdString(message), QString::fromStdString(reason));
}

std::string MainWindow::AskReportName() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return AskSaveName(this, "Zapisz raport jako…",
                     documents + "/" + QString::fromUtf8(kReportName.data(), kReportName.size()), "Raport (*.txt)",
                     "txt")
      .toStdString();
}

void MainWindow::EndProgram() { close(); }

void MainWindow::ShowProgress() {
  progressBar_->show();
  PaintWhileWorking();
}

void MainWindow::HideProgress() { progressBar_->hide(); }

void MainWindow::SetProgressMinimum(int32_t minimum) { progressBar_->setMinimum(minimum); }

void MainWindow::SetProgressMaximum(int32_t maximum) { progressBar_->setMaximum(maximum); }

void MainWindow::SetProgressPosition(int32_t position) {
  progressBar_->setValue(position);
  PaintWhileWorking();
}

void MainWindow::StillWorking() { PaintWhileWorking(); }

void MainWindow::PaintWhileWorking() {
  // A command reports progress at most a thousand times a range: often
  // enough for the desktop to see a window that paints, and for the bar.
  if (working_) QCoreApplication::processEvents();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!working_ || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != this && !isAncestorOf(widget)) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taken by the widget, the key starts no shortcut either.
      event->accept();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    case QEvent::Close:
      // Closing the window from the desktop ends the program: not under a
      // running command (which closes it itself once the report is told).
      if (widget != this || !event->spontaneous()) return false;
      event->ignore();
      return true;
    default:
      return false;
  }
}

void MainWindow::ShowCatalogue(const Catalogue& catalogue) {
  attributeList_->Clear();
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    attributeList_->SetRowEnabled(attributeList_->AddRow(FromCp1250(entry.name)), entry.enabled);
  }
  GrowBy(GrowthOfReading(attributeList_->RowCount(), attributeList_->RowHeight()));
}

void MainWindow::GrowBy(int extra) {
  const QRect outer = frameGeometry();
  const ScreenRect grown = GrownFrame(PlainRect(outer), extra, PlainRect(screen()->availableGeometry()));
  if (grown.top != outer.top()) move(pos().x(), grown.top);
  resize(width(), height() + grown.height - outer.height());
}

void MainWindow::ShowMessage(const std::string& text, Icon icon) {
  ShowBox(this, icon == Icon::kError ? QMessageBox::Critical : QMessageBox::Information,
          QString::fromStdString(text));
}

void MainWindow::ShowReportWritten(const std::string& text, const std::string& path) {
  ShowClosingBox(*this, text, QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
}

void MainWindow::ShowReportWrittenWithWorkbook(const std::string& text, const std::string& path,
                                               const WorkbookContent& workbook) {
  ShowClosingBoxWithWorkbook(*this, text, QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString(),
                             workbook);
}

int MainWindow::AskInBox(const std::string& text, const std::vector<std::string>& extras) {
  return ShowBox(this, QMessageBox::Information, QString::fromStdString(text), extras);
}

void MainWindow::ShowErrorInBox(const std::string& text) {
  ShowBox(this, QMessageBox::Critical, QString::fromStdString(text));
}

std::string MainWindow::AskWorkbookName(const std::string& proposed) {
  return AskSaveName(this, "Zapisz arkusz", QString::fromStdString(proposed), "Arkusz (*.xlsx)", "xlsx")
      .toStdString();
}

std::string MainWindow::DocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

void MainWindow::OpenInViewer(const std::string& file, const char* not_opened) {
  // The launcher runs on its own: some launchers wait for the viewer to be
  // closed, and the program, whose work is done, ends meanwhile. Only a
  // launcher that cannot be started is known to have failed.
  const QString name = QString::fromStdString(file);
  if (!QProcess::startDetached("xdg-open", {name})) ShowBox(this, QMessageBox::Warning, QString(not_opened) + name);
}

void MainWindow::ShowLoadError(const std::string& text, const LoadError& error) {
  ShowMessage(text + "\r\n" + error.what(), Icon::kError);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!FilesOfKnownKind(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  SetFiles(FilesOfKnownKind(event->mimeData()));
  event->acceptProposedAction();
}

}  // namespace zestawnica
