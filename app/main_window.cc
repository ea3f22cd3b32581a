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
#include "funkcje/cp1250.h"
#include "funkcje/text.h"
#include "stats/report.h"

namespace zestawnica {

namespace {

// Carries a handler of the window to its event().
class HandlerEvent : public QEvent {
 public:
  static QEvent::Type Kind() {
    static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  explicit HandlerEvent(void (TForm1::*handler)()) : QEvent(Kind()), handler(handler) {}
  void (TForm1::*handler)();
};

QString FromCp1250(const std::string& bytes) { return QString::fromStdString(Cp1250ToUtf8(bytes)); }

// The file name of a field as the commands use it: every double quote removed.
std::string LoadName(const FileNameEdit* field) {
  std::string storage;
  return std::string(RemoveQuotes(field->FileName().toStdString(), &storage));
}

}  // namespace

TForm1::TForm1(WorkingData& data, const QString& program_path, QWidget* parent)
    : QWidget(parent), data_(data) {
  setWindowTitle("Statystyka");
  QFont font("Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  setFont(font);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  Panel1 = new QFrame(this);
  Panel1->setFixedHeight(124);
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Raised);

  QFont bold = font;
  bold.setBold(true);
  Label1 = new QLabel("Działki :", Panel1);
  Label1->setGeometry(10, 7, 49, 13);
  Label1->setFont(bold);
  Label2 = new QLabel("Punkty :", Panel1);
  Label2->setGeometry(10, 33, 48, 13);
  Label2->setFont(bold);

  fnd = new FileNameEdit(Panel1);
  fnd->setGeometry(60, 5, 300, 21);
  fnd->setText("Dzialki.edz");
  fnp = new FileNameEdit(Panel1);
  fnp->setGeometry(60, 31, 300, 21);
  fnp->setText("Punkty.acs");

  BitBtn2 = new QPushButton("Czytaj", Panel1);
  BitBtn2->setGeometry(372, 31, 75, 21);
  BitBtn1 = new QPushButton("Statystyka", Panel1);
  BitBtn1->setGeometry(460, 31, 75, 21);
  BitBtn1->setEnabled(false);

  pg = new QProgressBar(Panel1);
  pg->setGeometry(12, 83, 525, 17);
  pg->setRange(0, 100);
  pg->setTextVisible(false);
  pg->hide();

  cb = new CheckListBox(this);
  cb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(cb);

  setTabOrder(fnd, fnp);
  setTabOrder(fnp, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  setTabOrder(BitBtn2, cb);

  // The designed outer size is 589 x 158 with a frame of 4-pixel borders
  // and a 30-pixel caption: a client area of 581 x 124, all panel.
  move(582, 191);
  resize(581, 124);

  connect(BitBtn2, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::BitBtn2Click); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Dispatch(&TForm1::BitBtn1Click); });
  connect(cb, &CheckListBox::clickCheck, this, [this] { Dispatch(&TForm1::cbClickCheck); });

  FormCreate(program_path);
}

void TForm1::Dispatch(void (TForm1::*handler)()) {
  HandlerEvent event(handler);
  QCoreApplication::sendEvent(this, &event);
}

bool TForm1::event(QEvent* event) {
  if (event->type() == HandlerEvent::Kind()) {
    (this->*static_cast<HandlerEvent*>(event)->handler)();
    return true;
  }
  return QWidget::event(event);
}

void TForm1::FormCreate(const QString& program_path) {
  data_.ProgramDir = ProgramDirOf(program_path.toStdString());
  fnd->SetInitialDir(QString::fromStdString(data_.ProgramDir));
  fnp->SetInitialDir(QString::fromStdString(data_.ProgramDir));
}

void TForm1::BitBtn2Click() {
  // "Statystyka" goes off either way: after a file that could not be
  // loaded the rows' dictionaries are released, and until a reading
  // succeeds nothing may reach them; after a reading every row is unticked.
  reading_valid_ = ReadFiles(data_, *this, LoadName(fnd), LoadName(fnp));
  BitBtn1->setEnabled(false);
}

void TForm1::BitBtn1Click() {
  RunStatistics(data_, *this,
                ReportTarget{ReportPathIn(data_.ProgramDir), -1, std::string(kReportName)});
}

void TForm1::cbClickCheck() {
  for (int row = 0; row < cb->RowCount() && row < data_.catalogue.Count(); ++row) {
    data_.catalogue.entry(row).ticked = cb->IsTicked(row);
  }
  const bool any_ticked = reading_valid_ && data_.catalogue.AnyTicked();
  if (any_ticked != BitBtn1->isEnabled()) BitBtn1->setEnabled(any_ticked);
}

void TForm1::ShowProgress() { pg->show(); }

void TForm1::HideProgress() { pg->hide(); }

void TForm1::SetProgressMinimum(int32_t minimum) { pg->setMinimum(minimum); }

void TForm1::SetProgressMaximum(int32_t maximum) { pg->setMaximum(maximum); }

void TForm1::SetProgressPosition(int32_t position) { pg->setValue(position); }

void TForm1::ShowCatalogue(const Catalogue& catalogue) {
  cb->Clear();
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    cb->SetRowEnabled(cb->AddRow(FromCp1250(entry.name)), entry.enabled);
  }
  resize(width(), height() + cb->RowCount() * (cb->RowHeight() + 1));
}

void TForm1::ShowMessage(const std::string& text, Icon icon) {
  QMessageBox box(icon == Icon::kError ? QMessageBox::Critical : QMessageBox::Information,
                  "Komunikat", QString::fromStdString(text), QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void TForm1::ShowLoadError(const std::string& text, const LoadError&) {
  ShowMessage(text, Icon::kError);
}

void TForm1::EndProgram(int code) { emit programEnded(code); }

}  // namespace zestawnica
