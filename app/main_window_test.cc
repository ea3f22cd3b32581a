#include "app/main_window.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/check_list_box.h"
#include "app/file_name_edit.h"
#include "app/window_command_line.h"
#include "text/error.h"
#include "test_support.h"

namespace zestawnica {

namespace {

// A modal message box as the user saw it.
struct Box {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  bool ok_is_default = false;
  bool commands_enabled = false;  // a command button of the window could be pressed
  bool over_window = false;       // it stands over the window, its parent
};

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// A browse dialog as the user saw it.
struct BrowseDialog {
  bool shown = false;
  QStringList filters;
  QString folder;
  QString cancel_text;
  bool columns_fit = false;  // every column of the detail view in sight
};


}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Hands the next modal dialog of type T (other than one already shown,
  // passed_by) to act, which closes it, once it shows.
  template <typename T>
  void OnNextModal(std::function<void(T*)> act, const QWidget* passed_by = nullptr) {
    auto* timer = new QTimer(window_.get());
    connect(timer, &QTimer::timeout, timer, [timer, act, passed_by] {
      auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
      if (shown == nullptr || !shown->isVisible() || shown == passed_by) return;
      timer->stop();
      act(shown);
    });
    timer->start(10);
  }

  // Presses the button called press (OK when empty) on the next modal
  // message box once it shows (other than passed_by), recording it.
  void CloseNextBox(Box* box, const QString& press = QString(), const QWidget* passed_by = nullptr) {
    OnNextModal<QMessageBox>([this, box, press](QMessageBox* shown) {
      QStringList buttons;
      QAbstractButton* pressed = shown->button(QMessageBox::Ok);
      for (QAbstractButton* button : shown->buttons()) {
        buttons << button->text();
        if (button->text() == press) pressed = button;
      }
      *box = Box{true, shown->windowTitle(), shown->text(), shown->icon(), buttons,
                 shown->defaultButton() == shown->button(QMessageBox::Ok),
                 ReadButton()->isEnabled() || StatisticsButton()->isEnabled(),
                 shown->parentWidget() == window_.get()};
      pressed->click();
    }, passed_by);
  }

  // The user's documents folder, where a report or a workbook that could
  // not be saved where it went is saved instead.
  QString Documents() const { return QString::fromStdString(dir_->File("home/Documents")); }

  // Hands the next save dialog, once it shows, a file name in dir_ to save
  // (none: cancels it), recording its caption and the name it proposed.
  void SaveInNextDialog(const std::string& name, QString* caption, QString* proposed) {
    OnNextModal<QFileDialog>([this, name, caption, proposed](QFileDialog* dialog) {
      *caption = dialog->windowTitle();
      *proposed = dialog->selectedFiles().value(0);
      if (name.empty()) {
        dialog->reject();
        return;
      }
      // Typed into the name field, as a person does: selectFile leaves a
      // field that has the focus as it is.
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(dir_->File(name)));
      static_cast<QDialog*>(dialog)->accept();  // as the dialog's Save button does
    });
  }

  // Cancels the next browse dialog once it shows, recording it.
  void CancelNextBrowse(BrowseDialog* seen) {
    OnNextModal<QFileDialog>([seen](QFileDialog* shown) {
      auto* view = shown->findChild<QTreeView*>();
      QTest::qWait(50);  // the folder's rows are listed in the background
      *seen = BrowseDialog{true, shown->nameFilters(), shown->directory().absolutePath(),
                           shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
                           view != nullptr && view->isVisible() &&
                               view->header()->length() <= view->viewport()->width()};
      shown->reject();
    });
  }

  // A window over data whose program file is program_path; an installed
  // program's when settings are given.
  void OpenWindow(const std::string& program_path, QSettings* settings = nullptr) {
    window_.reset();
    data_ = std::make_unique<WorkingData>();
    window_ = std::make_unique<MainWindow>(*data_, QString::fromStdString(program_path), settings);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // The window's widgets, found by their names as a user's tools would.
  template <typename T>
  T* Child(const char* name) const {
    T* child = window_->findChild<T*>(name);
    if (child == nullptr) qFatal("no widget %s", name);
    return child;
  }
  QFrame* Panel() const { return Child<QFrame>("panel"); }
  QLabel* ParcelsLabel() const { return Child<QLabel>("parcelsLabel"); }
  QLabel* PointsLabel() const { return Child<QLabel>("pointsLabel"); }
  FileNameEdit* ParcelsField() const { return Child<FileNameEdit>("parcelsField"); }
  FileNameEdit* PointsField() const { return Child<FileNameEdit>("pointsField"); }
  QPushButton* ReadButton() const { return Child<QPushButton>("readButton"); }
  QPushButton* StatisticsButton() const { return Child<QPushButton>("statisticsButton"); }
  QProgressBar* Bar() const { return Child<QProgressBar>("progressBar"); }
  CheckListBox* List() const { return Child<CheckListBox>("attributeList"); }

  // The program ended after "Statystyka": its window closed and its data
  // released.
  bool Ended() const { return !window_->isVisible() && data_->point_lines.Bytes().empty(); }

  // Where the report goes when the program's folder cannot take it: the
  // default names point into a folder "data" of the working folder.
  void ReadFromDataFolder() {
    const std::filesystem::path data = dir_->path() / "data";
    std::filesystem::create_directory(data);
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) std::filesystem::rename(dir_->path() / name, data / name);
    OpenWindow(dir_->File("closed/zestawnica"));
    ParcelsField()->setText("data/Dzialki.edz");
    PointsField()->setText("data/Punkty.acs");
    Read();
    KeyOnRow(1, Qt::Key_Space);
  }

  // The command buttons and the fields of the panel, from left to right
  // and top to bottom.
  QList<QWidget*> PanelWidgets() const {
    return {ParcelsLabel(), ParcelsField(), PointsLabel(), PointsField(), ReadButton(), StatisticsButton()};
  }

  void Read() { QTest::mouseClick(ReadButton(), Qt::LeftButton); }

  void Count() { QTest::mouseClick(StatisticsButton(), Qt::LeftButton); }

  // Makes row current and presses key on the list.
  void KeyOnRow(int row, Qt::Key key) {
    List()->setCurrentRow(row);
    QTest::keyClick(List(), key);
  }

  void KeyText(const char* text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(List(), &press);
  }

  // Drops files on target, as the file manager does: their addresses.
  void Drop(QWidget* target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted()) QApplication::sendEvent(target, &drop);
  }

  // Puts on the search path a desktop launcher of the given exit status,
  // which notes the file it was asked to open in viewer_log_ and then, as
  // a launcher that waits for its viewer, waits up to ten seconds for the
  // file viewer_closed_ before it ends.
  void InstallLauncher(int status) {
    viewer_dir_ = std::make_unique<testing::TempDir>();
    viewer_log_ = viewer_dir_->File("opened");
    viewer_closed_ = viewer_dir_->File("closed");
    const std::string launcher = viewer_dir_->File("xdg-open");
    testing::WriteWholeFile(launcher, "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf %s \"$1\" > '" + viewer_log_ + "'\n" +
                                          "n=0\nwhile [ ! -e '" + viewer_closed_ + "' ] && [ $n -lt 100 ]; do\n" +
                                          "  sleep 0.1\n  n=$((n + 1))\ndone\nexit " + std::to_string(status) +
                                          "\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(viewer_dir_->path().string()));
  }

  std::unique_ptr<testing::TempDir> dir_;
  std::unique_ptr<WorkingData> data_;
  std::unique_ptr<MainWindow> window_;
  QString old_current_;
  QByteArray old_path_;
  QByteArray old_home_;
  std::unique_ptr<testing::TempDir> viewer_dir_;
  std::string viewer_log_;
  std::string viewer_closed_;

 private slots:
  // Each test starts in a folder holding the report example and a
  // program file there, so the default file names load the example and
  // the report lands beside the program.
  void init() {
    dir_ = std::make_unique<testing::TempDir>();
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) {
      testing::WriteWholeFile(dir_->File(name), testing::ReadWholeFile(testing::Fixture(
                                                    std::string("report_example/") + name)));
    }
    old_current_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir_->path().string()));
    OpenWindow(dir_->File("zestawnica"));
    old_path_ = qgetenv("PATH");
    InstallLauncher(0);
    old_home_ = qgetenv("HOME");
    std::filesystem::create_directories(dir_->path() / "home/Documents");
    qputenv("HOME", QByteArray::fromStdString((dir_->path() / "home").string()));
  }

  void cleanup() {
    qputenv("HOME", old_home_);
    qputenv("PATH", old_path_);
    if (viewer_dir_ != nullptr) testing::WriteWholeFile(viewer_closed_, "");
    viewer_dir_.reset();
    window_.reset();
    data_.reset();
    QDir::setCurrent(old_current_);
    dir_.reset();
  }

  void startState() {
    QCOMPARE(window_->windowTitle(), QString("Statystyka"));
    QVERIFY(!window_->windowIcon().pixmap(32, 32).isNull());  // drawn, not just named
    QCOMPARE(window_->pos(), QPoint(582, 191));  // a 1280 x 1024 screen has room for it
    QCOMPARE(window_->width(), 581);
    QCOMPARE(window_->height(), Panel()->height());
    QVERIFY(window_->height() >= 124);  // taller where the font needs it
    QCOMPARE(List()->height(), 0);
    QCOMPARE(List()->RowCount(), 0);
    QVERIFY(!List()->isEnabled());  // takes no focus
    QVERIFY(!StatisticsButton()->isEnabled());
    QVERIFY(ReadButton()->isEnabled());
    QVERIFY(Bar()->isHidden());
    QCOMPARE(ParcelsLabel()->text(), QString("Działki :"));
    QCOMPARE(PointsLabel()->text(), QString("Punkty :"));
    QCOMPARE(ReadButton()->text(), QString("&Czytaj"));
    QCOMPARE(StatisticsButton()->text(), QString("&Statystyka"));
    QCOMPARE(ParcelsField()->text(), QString("Dzialki.edz"));
    QCOMPARE(PointsField()->text(), QString("Punkty.acs"));
    QCOMPARE(ParcelsField()->initial_dir(), QString::fromStdString(dir_->path().string()));
    QCOMPARE(QString::fromStdString(data_->program_dir), QString::fromStdString(dir_->path().string()));
  }

  // At the platform's font and a quarter larger every text is whole; at
  // the designed width the buttons stand where they were designed, and
  // every pixel the window gains widens the fields.
  void layoutAtThePlatformsFont_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %") << 1.25;
  }
  void layoutAtThePlatformsFont() {
    QFETCH(double, scale);
    const QFont platform = QApplication::font();
    QFont scaled = platform;
    scaled.setPointSizeF(platform.pointSizeF() * scale);
    QApplication::setFont(scaled);
    const auto restore = qScopeGuard([platform] { QApplication::setFont(platform); });
    OpenWindow(dir_->File("zestawnica"));

    for (QLabel* label : {ParcelsLabel(), PointsLabel()}) {
      QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
               qPrintable(label->text()));
      QVERIFY(label->height() >= label->fontMetrics().height());
    }
    for (QPushButton* button : {ReadButton(), StatisticsButton()}) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
      QVERIFY2(inside.width() >= text.width() && inside.height() >= text.height(), qPrintable(button->text()));
      QVERIFY(button->width() >= 75 && button->height() >= 21);
    }
    for (FileNameEdit* field : {ParcelsField(), PointsField()}) {
      auto* edit = field->findChild<QLineEdit*>();
      QVERIFY(edit->height() >= edit->minimumSizeHint().height());
      QVERIFY(field->browseButton()->width() >= field->browseButton()->minimumSizeHint().width());
    }
    // Side by side, none over another, all inside the panel.
    const QList<QWidget*> widgets = PanelWidgets();
    for (int at = 0; at + 1 < widgets.size(); ++at) {
      QVERIFY(!widgets[at]->geometry().intersects(widgets[at + 1]->geometry()));
    }
    QVERIFY(PointsField()->geometry().right() < ReadButton()->geometry().left());
    QVERIFY(Panel()->contentsRect().contains(StatisticsButton()->geometry()));
    QVERIFY(Panel()->contentsRect().contains(Bar()->geometry()));
    // A button that needs more than its designed width grows to the left.
    QCOMPARE(StatisticsButton()->geometry().right(), 534);
    QCOMPARE(ReadButton()->geometry().right(), StatisticsButton()->geometry().left() - 14);
    if (scale == 1.0) {
      QCOMPARE(StatisticsButton()->geometry().left(), 460);
      QCOMPARE(ReadButton()->geometry().left(), 372);
    }
    QCOMPARE(Bar()->geometry().top() - PointsField()->geometry().bottom(),
             83 - (31 + 21 - 1));

    const QRect field = ParcelsField()->geometry();
    const QRect button = StatisticsButton()->geometry();
    window_->resize(window_->width() + 200, window_->height());
    QTRY_COMPARE(ParcelsField()->width(), field.width() + 200);
    QCOMPARE(PointsField()->width(), field.width() + 200);
    QCOMPARE(StatisticsButton()->geometry(), button.translated(200, 0));
  }

  void readListsRowsAndGrowsEveryTime() {
    const int start_height = window_->height();
    QSignalSpy ticks(List(), &CheckListBox::clickCheck);
    Read();
    QCOMPARE(List()->RowCount(), 2);
    QCOMPARE(List()->item(0)->text(), QString("NR"));
    QVERIFY(!List()->IsRowEnabled(0));
    QVERIFY(List()->IsRowEnabled(1));
    QVERIFY(List()->isEnabled());
    const int row = List()->RowHeight() + 1;
    QVERIFY(row > 1);
    QCOMPARE(window_->height(), start_height + 2 * row);
    QCOMPARE(List()->height(), 2 * row);
    Read();
    QCOMPARE(window_->height(), start_height + 4 * row);
    QCOMPARE(ticks.count(), 0);  // the program's own changes raise nothing
    QVERIFY(Bar()->isHidden());  // shown while the files load only
    QVERIFY(!StatisticsButton()->isEnabled());
  }

  // Reading after reading, the window moves up as it grows, then stops at
  // the height of the screen's available area; it never runs off it.
  void windowStaysOnTheScreen() {
    const QRect available = window_->screen()->availableGeometry();
    bool moved_while_growing = false;
    int last_top = window_->frameGeometry().top();
    for (int reading = 0; reading < 40; ++reading) {
      const int height_before = window_->height();
      Read();
      const QRect outer = window_->frameGeometry();
      QVERIFY2(outer.top() >= available.top() && outer.bottom() <= available.bottom(),
               qPrintable(QString("reading %1").arg(reading)));
      QVERIFY(outer.top() <= last_top);
      if (outer.top() < last_top && window_->height() > height_before) moved_while_growing = true;
      last_top = outer.top();
    }
    QVERIFY(moved_while_growing);
    QCOMPARE(window_->frameGeometry().top(), available.top());
    QCOMPARE(window_->frameGeometry().height(), available.height());
  }

  void tickingSwitchesStatystyka() {
    Read();
    QSignalSpy ticks(List(), &CheckListBox::clickCheck);
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(List()->IsTicked(1));
    QVERIFY(StatisticsButton()->isEnabled());
    QVERIFY(data_->catalogue.entry(1).ticked);
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(!StatisticsButton()->isEnabled());
    KeyOnRow(0, Qt::Key_Space);  // a disabled row cannot be ticked
    QVERIFY(!List()->IsTicked(0));
    KeyText("+");
    QVERIFY(List()->IsTicked(1));
    QVERIFY(!List()->IsTicked(0));
    QVERIFY(StatisticsButton()->isEnabled());
    KeyText("-");
    QVERIFY(!List()->IsTicked(1));
    QVERIFY(!StatisticsButton()->isEnabled());
    QCOMPARE(ticks.count(), 4);  // once per change by the user
  }

  void loadErrorNamesTheFileWithoutQuotes() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(StatisticsButton()->isEnabled());
    ParcelsField()->setText("\"no such.edz\"");
    Box box;
    CloseNextBox(&box);
    Read();
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Komunikat"));
    QVERIFY2(box.text.startsWith("Błąd przy otwarciu pliku ! \r\nno such.edz\r\n"), qPrintable(box.text));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!box.commands_enabled);  // "Czytaj" was still running
    QVERIFY(ReadButton()->isEnabled());
    QVERIFY(!StatisticsButton()->isEnabled());  // the rows' dictionaries are gone
    // The earlier rows stay in view, disabled: they cannot be ticked.
    QCOMPARE(List()->RowCount(), 2);
    QVERIFY(!List()->isEnabled());
    KeyOnRow(1, Qt::Key_Space);
    KeyText("+");
    QVERIFY(!StatisticsButton()->isEnabled());

    // A reading that succeeds brings them back.
    ParcelsField()->setText("Dzialki.edz");
    Read();
    QVERIFY(List()->isEnabled());
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(StatisticsButton()->isEnabled());
  }

  void statystykaWritesTheReportAndEnds() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    Box box;
    CloseNextBox(&box);
    QList<int> values;
    connect(Bar(), &QProgressBar::valueChanged, window_.get(), [&values](int value) { values << value; });
    Count();
    QCOMPARE(box.text, QString("Wynik zapisałem do pliku wkz_zestawnica.txt"));
    QCOMPARE(box.title, QString("Komunikat"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QStringList({"OK", "&Otwórz raport", "Zapisz &arkusz…"}));
    QVERIFY(box.ok_is_default);
    QVERIFY(!box.commands_enabled);
    QVERIFY(!std::filesystem::exists(viewer_log_));  // OK opens nothing
    QVERIFY(Ended());
    QVERIFY(Bar()->isVisibleTo(window_.get()));
    // Both passes, over the parcels and over the points, on one range the
    // bar only moves forward on.
    QCOMPARE(Bar()->maximum(), 1000);
    QVERIFY(values.size() > 2);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QCOMPARE(testing::ReadWholeFile(dir_->File("wkz_zestawnica.txt")),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  }

  // Escape ends the closing box as OK does; Alt+O hands the report to the
  // desktop's launcher and the program ends at once, while the launcher
  // still waits for its viewer (whose failure it cannot then hear of);
  // where no launcher can be started, a box tells where the report is
  // before the program ends.
  void closingBoxKeysAndViewers_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("launcher");  // its exit status; -1 for no launcher at all
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("told_where");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false << false;
    QTest::newRow("Alt+O, a viewer opens") << int(Qt::Key_O) << 0 << true << false;
    QTest::newRow("Alt+O, the viewer fails later") << int(Qt::Key_O) << 3 << true << false;
    QTest::newRow("Alt+O, no launcher") << int(Qt::Key_O) << -1 << false << true;
  }
  void closingBoxKeysAndViewers() {
    QFETCH(int, key);
    QFETCH(int, launcher);
    QFETCH(bool, opened);
    QFETCH(bool, told_where);
    if (launcher >= 0) {
      InstallLauncher(launcher);
    } else {
      qputenv("PATH", QByteArray::fromStdString(dir_->path().string()));
    }
    Read();
    KeyOnRow(1, Qt::Key_Space);
    Box after;
    OnNextModal<QMessageBox>([this, key, &after](QMessageBox* closing) {
      CloseNextBox(&after, QString(), closing);  // the box that may follow this one
      // Its keys reach it once it is the active window.
      closing->activateWindow();
      QVERIFY(QTest::qWaitFor([closing] { return QApplication::activeWindow() == closing; }));
      QTest::keyClick(closing, Qt::Key(key), key == Qt::Key_O ? Qt::AltModifier : Qt::NoModifier);
      // A button pressed by its key shows itself pressed for a moment.
      if (!QTest::qWaitFor([closing] { return !closing->isVisible(); }, 1000)) {
        closing->button(QMessageBox::Ok)->click();
      }
    });
    Count();
    // Ended while the launcher has not yet been told its viewer closed.
    QVERIFY(Ended());
    QCOMPARE(after.shown, told_where);
    const QString report = QString::fromStdString(dir_->File("wkz_zestawnica.txt"));
    if (opened) {
      QVERIFY(QTest::qWaitFor([this] { return std::filesystem::exists(viewer_log_); }));
      QTRY_COMPARE(QString::fromStdString(testing::ReadWholeFile(viewer_log_)), report);
    } else {
      QTest::qWait(100);
      QVERIFY(!std::filesystem::exists(viewer_log_));
    }
    if (told_where) {
      QCOMPARE(after.icon, QMessageBox::Warning);
      QCOMPARE(after.text, "Nie udało się otworzyć raportu. Wynik jest w pliku " + report);
    }
  }

  // "Zapisz arkusz…" asks where, proposing the report's name beside it,
  // saves the workbook there from the run's counts and brings the closing
  // box back, saying where, with "Otwórz arkusz", which hands the workbook
  // to the desktop's viewer; a workbook that cannot be saved is told,
  // another place is asked for from the documents, and, that cancelled,
  // the box comes back as it was, and the report stays. The program ends once
  // the box is closed. On a Polish desktop,
  // whose numbers take a decimal comma, the workbook's keep their point.
  void closingBoxSavesAWorkbook_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("polish");
    QTest::newRow("saved") << "arkusz.xlsx" << QString() << false;
    // The name proposed: a dialog shown again may keep it over the one chosen.
    QTest::newRow("saved on a Polish desktop") << "wkz_zestawnica.xlsx" << QString() << true;
    QTest::newRow("a file in the way") << "plik/arkusz.xlsx" << "część ścieżki nie jest folderem" << false;
  }
  void closingBoxSavesAWorkbook() {
    QFETCH(QString, chosen);
    QFETCH(QString, error);
    QFETCH(bool, polish);
    std::optional<testing::PolishLocale> desktop;
    if (polish) {
      desktop.emplace();
      if (!desktop->set()) QSKIP(testing::kNoPolishLocale);
    }
    testing::WriteWholeFile(dir_->File("plik"), "not a folder");
    const QString chosen_path = QString::fromStdString(dir_->File(chosen.toStdString()));
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QStringList buttons;
    QStringList filters;
    QString proposed;
    Box failure;
    QString proposed_again;
    Box again;
    OnNextModal<QMessageBox>([&](QMessageBox* closing) {
      for (QAbstractButton* button : closing->buttons()) buttons << button->text();
      OnNextModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        proposed = dialog->selectedFiles().value(0);
        if (error.isEmpty()) {
          CloseNextBox(&again, "Otwórz &arkusz");
        } else {
          OnNextModal<QMessageBox>([&](QMessageBox* told) {
            failure = Box{true, told->windowTitle(), told->text(), told->icon()};
            // Another place is asked for, from the documents: cancelled.
            OnNextModal<QFileDialog>([&](QFileDialog* other) {
              proposed_again = other->selectedFiles().value(0);
              CloseNextBox(&again);
              other->reject();
            });
            told->button(QMessageBox::Ok)->click();
          });
        }
        // Typed into the name field, as a person does: selectFile leaves a
        // field that has the focus as it is.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(chosen_path);
        static_cast<QDialog*>(dialog)->accept();  // as the dialog's Save button does
      });
      for (QAbstractButton* button : closing->buttons()) {
        if (button->text() == "Zapisz &arkusz…") button->click();
      }
    });
    const QDateTime started = QDateTime::currentDateTime();
    Count();
    const QDateTime ended = QDateTime::currentDateTime();
    QCOMPARE(filters, QStringList({"Arkusz (*.xlsx)"}));
    QCOMPARE(proposed, QString::fromStdString(dir_->File("wkz_zestawnica.xlsx")));
    QVERIFY(again.shown);
    QCOMPARE(buttons, QStringList({"OK", "&Otwórz raport", "Zapisz &arkusz…"}));
    QCOMPARE(testing::ReadWholeFile(dir_->File("wkz_zestawnica.txt")),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
    if (error.isEmpty()) {
      QCOMPARE(again.text, "Wynik zapisałem do pliku wkz_zestawnica.txt\nArkusz zapisałem do pliku " + chosen_path);
      QCOMPARE(again.buttons, QStringList({"OK", "&Otwórz raport", "Otwórz &arkusz"}));
      QVERIFY(QTest::qWaitFor([this] { return std::filesystem::exists(viewer_log_); }));
      QTRY_COMPARE(QString::fromStdString(testing::ReadWholeFile(viewer_log_)), chosen_path);
      QVERIFY(testing::ReadWholeFile(chosen_path.toStdString()).starts_with("PK"));  // a ZIP, as a workbook is
      const QString numbers = QString::fromStdString(testing::WorkbookNumbersRead(chosen_path.toStdString()));
      QVERIFY2(numbers.contains("\nmargins 0.7 0.75\n") && !numbers.contains("comma"), qPrintable(numbers));
      // The run's time, to the second, as it was counted.
      const QDateTime counted =
          QDateTime::fromString(numbers.section("time czas obliczenia: ", 1).trimmed(), Qt::ISODate);
      QVERIFY2(counted >= started.addSecs(-1) && counted <= ended, qPrintable(numbers));
    } else {
      QCOMPARE(proposed_again, Documents() + "/wkz_zestawnica.xlsx");
      QCOMPARE(again.text, QString("Wynik zapisałem do pliku wkz_zestawnica.txt"));
      QCOMPARE(again.buttons, buttons);
      QCOMPARE(failure.icon, QMessageBox::Critical);
      // The dialog may keep the proposed name in the folder that is none.
      QVERIFY2(failure.text.startsWith("Nie udało się zapisać arkusza " + QString::fromStdString(dir_->File("plik/"))) &&
                   failure.text.endsWith(".xlsx: " + error),
               qPrintable(failure.text));
    }
    QVERIFY(Ended());
  }

  // A report that cannot be written where it goes (a folder in its
  // place): the error box over the window gives the system's reason, then
  // a save dialog starting in the documents offers another place;
  // cancelled, the window stays as it was, ready to count again.
  void failedStatystykaShowsTheErrorAndStays() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QDir(QString::fromStdString(dir_->path().string())).mkdir("wkz_zestawnica.txt");
    Box box;
    QString caption;
    QString proposed;
    OnNextModal<QMessageBox>([&](QMessageBox*) {
      SaveInNextDialog("", &caption, &proposed);
    });
    CloseNextBox(&box);
    Count();
    QCOMPARE(box.text, "File access denied.\n" + QString::fromStdString(SystemErrorReason(EISDIR)));
    QCOMPARE(box.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(box.over_window);
    QVERIFY(!box.commands_enabled);
    QCOMPARE(caption, QString("Zapisz raport jako…"));
    QCOMPARE(proposed, Documents() + "/wkz_zestawnica.txt");
    QVERIFY(window_->isVisible());
    QVERIFY(Bar()->isHidden());  // a full bar would read as success
    QVERIFY(StatisticsButton()->isEnabled());
    QVERIFY(ReadButton()->isEnabled());

    // Mended, the second run counts everything.
    QDir(QString::fromStdString(dir_->path().string())).rmdir("wkz_zestawnica.txt");
    Box second;
    CloseNextBox(&second);
    Count();
    QCOMPARE(second.icon, QMessageBox::Information);
    QCOMPARE(testing::ReadWholeFile(dir_->File("wkz_zestawnica.txt")),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  }

  // A damaged count line: the box names the file as given and the line.
  void errorInTheParcelsFileShowsItsLine() {
    testing::WriteWholeFile(dir_->File("Dzialki.edz"), "12-1\r\nx\r\ncztery\r\n");
    Read();
    KeyOnRow(1, Qt::Key_Space);
    Box box;
    CloseNextBox(&box);
    Count();
    QCOMPARE(box.text, QString("'cztery' is not a valid integer value.\nDzialki.edz:3"));
    QCOMPARE(box.icon, QMessageBox::Critical);
  }

  // A copy whose folder cannot take the report writes it beside the
  // parcels file, the closing box names it in full, and the dialogs open
  // in the working folder.
  void reportBesideTheParcelsWhereTheProgramFolderIsClosed() {
    ReadFromDataFolder();
    QCOMPARE(PointsField()->initial_dir(), QDir::currentPath());
    Box box;
    CloseNextBox(&box);
    Count();
    const QString report = QString::fromStdString(dir_->File("data/wkz_zestawnica.txt"));
    QCOMPARE(box.text, "Wynik zapisałem do pliku " + report);
    QVERIFY(Ended());
    QCOMPARE(testing::ReadWholeFile(report.toStdString()),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  }

  // Where neither folder can take the report, the box names the paths
  // tried and the reason; the report then goes where the save dialog says,
  // and the program ends as after any report, or, the dialog cancelled,
  // the window stays.
  void neitherFolderWritableNamesThePathsTried_data() {
    QTest::addColumn<QString>("chosen");
    QTest::newRow("saved elsewhere") << "home/Documents/wynik.txt";
    QTest::newRow("cancelled") << QString();
  }
  void neitherFolderWritableNamesThePathsTried() {
    QFETCH(QString, chosen);
    ReadFromDataFolder();
    std::filesystem::remove_all(dir_->path() / "data");  // the loaded files stay loaded
    Box box;
    Box closing;
    QString caption;
    QString proposed;
    OnNextModal<QMessageBox>([&](QMessageBox* error) {
      SaveInNextDialog(chosen.toStdString(), &caption, &proposed);
      if (!chosen.isEmpty()) CloseNextBox(&closing, QString(), error);
    });
    CloseNextBox(&box);
    Count();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QString::fromStdString("Nie można utworzyć pliku wyniku: " +
                                              dir_->File("closed/wkz_zestawnica.txt") + ", " +
                                              dir_->File("data/wkz_zestawnica.txt") + ".\n" +
                                              SystemErrorReason(ENOENT)));
    QVERIFY(box.over_window);
    QCOMPARE(caption, QString("Zapisz raport jako…"));
    QCOMPARE(proposed, Documents() + "/wkz_zestawnica.txt");
    if (chosen.isEmpty()) {
      QVERIFY(window_->isVisible());
      QVERIFY(StatisticsButton()->isEnabled());
    } else {
      const std::string report = dir_->File(chosen.toStdString());
      QCOMPARE(closing.text, QString::fromStdString("Wynik zapisałem do pliku " + report));
      QCOMPARE(testing::ReadWholeFile(report),
               testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
      QVERIFY(Ended());
    }
  }

  // Installed, the program writes its report beside the parcels file even
  // where it could write its own folder (as root can), its dialogs open in
  // the working folder, and it starts with the files it last read.
  void installedProgram() {
    const std::string settings_file = dir_->File("config/zestawnica.conf");
    {
      QSettings settings(QString::fromStdString(settings_file), QSettings::IniFormat);
      OpenWindow(dir_->File("bin/zestawnica"), &settings);
      std::filesystem::create_directory(dir_->path() / "bin");  // writable, yet not written
      QCOMPARE(ParcelsField()->text(), QString("Dzialki.edz"));  // nothing read yet
      QCOMPARE(PointsField()->initial_dir(), QDir::currentPath());
      std::filesystem::create_directory(dir_->path() / "data folder");
      for (const char* name : {"Dzialki.edz", "Punkty.acs"}) {
        std::filesystem::rename(dir_->path() / name, dir_->path() / "data folder" / name);
      }
      ParcelsField()->setText("\"data folder/Dzialki.edz\"");
      PointsField()->setText("\"data folder/Punkty.acs\"");
      Read();
      KeyOnRow(1, Qt::Key_Space);
      Box box;
      CloseNextBox(&box);
      Count();
      const std::string report = dir_->File("data folder/wkz_zestawnica.txt");
      QCOMPARE(box.text, QString::fromStdString("Wynik zapisałem do pliku " + report));
      QVERIFY(std::filesystem::exists(report));
      QVERIFY(!std::filesystem::exists(dir_->File("bin/wkz_zestawnica.txt")));
    }
    // Started again from another folder, with no files given.
    QDir::setCurrent(QDir::rootPath());
    QSettings settings(QString::fromStdString(settings_file), QSettings::IniFormat);
    OpenWindow(dir_->File("bin/zestawnica"), &settings);
    QCOMPARE(ParcelsField()->text(), QString::fromStdString("\"" + dir_->File("data folder/Dzialki.edz") + "\""));
    QCOMPARE(PointsField()->text(), QString::fromStdString("\"" + dir_->File("data folder/Punkty.acs") + "\""));
    Read();
    QCOMPARE(List()->RowCount(), 2);
  }

  // A missing file, a folder: the box naming the file, and below it the
  // system's reason, which differs between them.
  // While "Czytaj" works on a large file the window paints, its bar
  // moving forward only, and input to the window is dropped: keys to a
  // field, a click on a browse button. The reading then ends as always.
  void windowPaintsWhileWorking() {
    testing::WriteWholeFile(dir_->File("Dzialki.edz"),
                            testing::ReadWholeFile(dir_->File("Dzialki.edz")) + std::string(8 << 20, ' '));
    PaintCounter painted;
    Bar()->installEventFilter(&painted);
    QList<int> values;
    connect(Bar(), &QProgressBar::valueChanged, window_.get(), [&values](int value) { values << value; });
    BrowseDialog browsed;
    CancelNextBrowse(&browsed);  // should the click get through
    bool tried = false;
    QTimer during;
    connect(&during, &QTimer::timeout, window_.get(), [&] {
      if (tried || !Bar()->isVisible() || painted.paints == 0) return;
      tried = true;
      QTest::keyClicks(ParcelsField()->findChild<QLineEdit*>(), "zz");
      QTest::mouseClick(ParcelsField()->browseButton(), Qt::LeftButton);
    });
    during.start(0);
    Read();
    during.stop();
    QVERIFY(tried);  // the bar painted while the file was read
    QVERIFY(values.size() > 2);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QCOMPARE(ParcelsField()->text(), QString("Dzialki.edz"));
    QTest::qWait(100);
    QVERIFY(!browsed.shown);
    QVERIFY(Bar()->isHidden());
    QVERIFY(List()->isEnabled());
  }

  void loadErrorsSayWhy() {
    std::filesystem::create_directory(dir_->path() / "folder.edz");
    QStringList reasons;
    for (const char* name : {"missing.edz", "folder.edz"}) {
      ParcelsField()->setText(name);
      Box box;
      CloseNextBox(&box);
      Read();
      const QString named = QString("Błąd przy otwarciu pliku ! \r\n") + name;
      QVERIFY2(box.text.startsWith(named + "\r\n"), qPrintable(box.text));
      reasons << box.text.mid(named.size() + 2);
      QVERIFY(!reasons.back().isEmpty());
    }
    QVERIFY(reasons[0] != reasons[1]);
  }

  // The parcels file given as the points file: refused, nothing listed.
  void fileThatIsNoPointsFileIsRefused() {
    PointsField()->setText("Dzialki.edz");
    const int start_height = window_->height();
    Box box;
    CloseNextBox(&box);
    Read();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QString("Błąd przy otwarciu pliku ! \r\nDzialki.edz\r\nto nie jest plik punktów (brak "
                               "wiersza „**”, który kończy listę atrybutów)"));
    QCOMPARE(List()->RowCount(), 0);
    QCOMPARE(window_->height(), start_height);
    QVERIFY(!StatisticsButton()->isEnabled());
  }

  // A file dropped on a field replaces its text, quoted where it holds a
  // blank; dropped elsewhere it goes to the field its extension names.
  void droppedFiles() {
    const QString parcels = QString::fromStdString(dir_->File("obręb 1.EDZ"));
    const QString points = QString::fromStdString(dir_->File("obreb1.acs"));
    Drop(PointsField(), {points});
    QCOMPARE(PointsField()->text(), points);
    Drop(ParcelsField()->findChild<QLineEdit*>(), {parcels});  // the line edit passes it to the field
    QCOMPARE(ParcelsField()->text(), '"' + parcels + '"');

    ParcelsField()->setText("Dzialki.edz");
    PointsField()->setText("Punkty.acs");
    Drop(List(), {points, "/tmp/notes.txt", parcels});
    QCOMPARE(ParcelsField()->text(), '"' + parcels + '"');
    QCOMPARE(PointsField()->text(), points);
    Drop(Panel(), {"/tmp/notes.txt"});  // a file of no known kind is not taken
    QCOMPARE(PointsField()->text(), points);
  }

  void filesFromTheCommandLine_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("parcels");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QStringList>("ignored");
    QTest::newRow("none") << QStringList() << "Dzialki.edz" << "Punkty.acs" << QStringList();
    QTest::newRow("parcels") << QStringList({"/d/a.edz"}) << "/d/a.edz" << "Punkty.acs" << QStringList();
    QTest::newRow("points alone") << QStringList({"/d/b.ACS"}) << "Dzialki.edz" << "/d/b.ACS" << QStringList();
    QTest::newRow("both") << QStringList({"/d/a b.txt", "/d/b.acs"}) << "\"/d/a b.txt\"" << "/d/b.acs"
                          << QStringList();
    QTest::newRow("in the order of neither") << QStringList({"/d/b.acs", "/d/a.edz"}) << "/d/a.edz" << "/d/b.acs"
                                             << QStringList();
    QTest::newRow("of no known kind") << QStringList({"/d/x", "/d/y"}) << "/d/x" << "/d/y" << QStringList();
    QTest::newRow("two of a kind") << QStringList({"/d/a.edz", "/d/b.edz"}) << "/d/a.edz" << "/d/b.edz"
                                   << QStringList();
    // A file manager passes every file chosen.
    QTest::newRow("one file too many") << QStringList({"/d/a.edz", "/d/b.acs", "/d/c.txt"}) << "/d/a.edz"
                                       << "/d/b.acs" << QStringList({"/d/c.txt"});
    QTest::newRow("a second of each kind") << QStringList({"/d/x.acs", "/d/a.edz", "/d/y.acs", "/d/b.edz"})
                                           << "/d/a.edz" << "/d/x.acs" << QStringList({"/d/y.acs", "/d/b.edz"});
  }
  void filesFromTheCommandLine() {
    QFETCH(QStringList, files);
    QFETCH(QString, parcels);
    QFETCH(QString, points);
    QFETCH(QStringList, ignored);
    QCOMPARE(window_->SetFiles(files), ignored);
    QCOMPARE(ParcelsField()->text(), parcels);
    QCOMPARE(PointsField()->text(), points);
  }

  void commandLineWords_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    using Action = WindowCommandLine::Action;
    QTest::newRow("nothing") << QStringList() << int(Action::kOpen) << QStringList() << QString();
    QTest::newRow("two files") << QStringList({"a.edz", "b.acs"}) << int(Action::kOpen)
                               << QStringList({"a.edz", "b.acs"}) << QString();
    QTest::newRow("help wins") << QStringList({"--bogus", "-h"}) << int(Action::kHelp) << QStringList() << QString();
    QTest::newRow("version") << QStringList({"a.edz", "--version"}) << int(Action::kVersion) << QStringList()
                             << QString();
    QTest::newRow("after --") << QStringList({"--", "-a.edz"}) << int(Action::kOpen) << QStringList({"-a.edz"})
                              << QString();
    QTest::newRow("unknown option") << QStringList({"-x"}) << int(Action::kUsageError) << QStringList()
                                    << QString("nieznana opcja -x.");
    QTest::newRow("three files, all kept") << QStringList({"a", "b", "c"}) << int(Action::kOpen)
                                           << QStringList({"a", "b", "c"}) << QString();
    // The toolkit takes its own options, with or without a value.
    QTest::newRow("the toolkit's options") << QStringList({"-platform", "xcb", "--style=Fusion", "a.edz", "-reverse",
                                                           "-display", ":1", "b.acs"})
                                           << int(Action::kOpen) << QStringList({"a.edz", "b.acs"}) << QString();
    QTest::newRow("an option after the files") << QStringList({"a.edz", "--foo"}) << int(Action::kUsageError)
                                               << QStringList({"a.edz"}) << QString("nieznana opcja --foo.");
  }
  void commandLineWords() {
    QFETCH(QStringList, words);
    QFETCH(int, action);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    std::vector<std::string> given;
    for (const QString& word : words) given.push_back(word.toStdString());
    const WindowCommandLine asked = ParseWindowCommandLine(given);
    QCOMPARE(int(asked.action), action);
    QStringList asked_files;
    for (const std::string& file : asked.files) asked_files << QString::fromStdString(file);
    QCOMPARE(asked_files, files);
    QCOMPARE(QString::fromStdString(asked.error), error);
  }

  // On a screen with room the window opens at the designed place; where
  // that place would put part of it off the screen, it moves the least
  // that brings all of it on.
  void placeOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("room") << QRect(582, 191, 589, 158) << QRect(0, 0, 1280, 1024) << QPoint(582, 191);
    QTest::newRow("1024 x 768") << QRect(582, 191, 589, 158) << QRect(0, 0, 1024, 768) << QPoint(435, 191);
    QTest::newRow("a panel at the top") << QRect(582, 191, 589, 158) << QRect(0, 200, 1280, 824)
                                        << QPoint(582, 200);
    QTest::newRow("short screen") << QRect(582, 191, 589, 300) << QRect(0, 0, 1280, 400) << QPoint(582, 100);
    QTest::newRow("too wide: centred") << QRect(582, 191, 700, 158) << QRect(0, 0, 640, 480)
                                       << QPoint(-30, 191);
    QTest::newRow("second screen") << QRect(582, 191, 589, 158) << QRect(1280, 0, 1024, 768)
                                   << QPoint(1280, 191);
  }
  void placeOnScreen() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(PlaceOnScreen(frame, available), place);
  }

  // Tab visits each field, then its browse button, then "Czytaj"; the
  // empty list and the disabled "Statystyka" are passed by.
  void tabOrder() {
    ParcelsField()->setFocus();
    QList<QWidget*> visited;
    for (int step = 0; step < 6; ++step) {
      visited << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QWidget* parcels_edit = ParcelsField()->findChild<QLineEdit*>();
    QCOMPARE(visited, QList<QWidget*>({parcels_edit, ParcelsField()->browseButton(),
                                       PointsField()->findChild<QLineEdit*>(),
                                       PointsField()->browseButton(), ReadButton(),
                                       parcels_edit}));
    Read();
    ReadButton()->setFocus();
    QTest::keyClick(ReadButton(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), List());  // once it has rows
  }

  void keysThatRead_data() {
    QTest::addColumn<int>("target");  // 0 the parcels field, 1 the points field, 2 "Czytaj"; 3 Alt+C from the first field
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in the parcels field") << 0 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter in the points field") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return on Czytaj") << 2 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Alt+C") << 3 << int(Qt::Key_C) << int(Qt::AltModifier);
  }
  void keysThatRead() {
    QFETCH(int, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget* targets[] = {ParcelsField()->findChild<QLineEdit*>(),
                          PointsField()->findChild<QLineEdit*>(), ReadButton(),
                          ParcelsField()->findChild<QLineEdit*>()};
    targets[target]->setFocus();
    QTest::keyClick(targets[target], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(List()->RowCount(), 2);  // a shortcut presses after a moment
  }

  // Alt+S runs "Statystyka" once a row is ticked, and only then.
  void altSCounts() {
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(List()->RowCount(), 2);
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);
    QVERIFY(window_->isVisible());  // nothing ticked
    KeyOnRow(1, Qt::Key_Space);
    Box box;
    CloseNextBox(&box);
    QTest::keyClick(List(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.text, QString("Wynik zapisałem do pliku wkz_zestawnica.txt"));
    QVERIFY(Ended());
  }

  // Return on a focused browse button opens a dialog in Polish that offers
  // the field's kind of file, then every file, and shows its columns whole.
  void browseDialogs_data() {
    QTest::addColumn<bool>("parcels");
    QTest::addColumn<QString>("filter");
    QTest::newRow("parcels") << true << QString("Działki (*.edz)");
    QTest::newRow("points") << false << QString("Punkty (*.acs)");
  }
  void browseDialogs() {
    QFETCH(bool, parcels);
    QFETCH(QString, filter);
    FileNameEdit* field = parcels ? ParcelsField() : PointsField();
    field->browseButton()->setFocus();
    BrowseDialog seen;
    CancelNextBrowse(&seen);
    QTest::keyClick(field->browseButton(), Qt::Key_Return);
    QVERIFY(seen.shown);
    QCOMPARE(seen.filters, QStringList({filter, "Wszystkie pliki (*)"}));
    QCOMPARE(seen.folder, QString::fromStdString(dir_->path().string()));
    QCOMPARE(seen.cancel_text, QString("Anuluj"));
    QVERIFY(seen.columns_fit);

    // Its own field naming no folder, the dialog opens where the other
    // field's file is.
    std::filesystem::create_directory(dir_->path() / "elsewhere");
    (parcels ? PointsField() : ParcelsField())->setText(QString::fromStdString(dir_->File("elsewhere/x")));
    BrowseDialog beside;
    CancelNextBrowse(&beside);
    field->browseButton()->click();
    QCOMPARE(beside.folder, QString::fromStdString(dir_->File("elsewhere")));
  }

  void titleAndFullStopRules() {
    QCOMPARE(ApplicationTitle("/opt/x/ZEST.Prog.exe"), QString("Zest"));
    QCOMPARE(ApplicationTitle("/usr/bin/zestawnica"), QString("zestawnica"));
    QCOMPARE(ErrorBoxText("Disk full"), QString("Disk full."));
    QCOMPARE(ErrorBoxText("List index out of bounds (2)"), QString("List index out of bounds (2)"));
    QCOMPARE(ErrorBoxText("done."), QString("done."));
    QCOMPARE(ErrorBoxText("'3a' is not a valid integer value"),
             QString("'3a' is not a valid integer value."));
    QCOMPARE(ErrorBoxText(""), QString(""));
    QCOMPARE(ErrorBoxText("Disk full", "a b.edz:7"), QString("Disk full.\na b.edz:7"));
  }

  void fileNameOfTheFieldText() {
    testing::WriteWholeFile(dir_->File("with blank.edz"), "");
    QCOMPARE(FileNameOfText(QString("with blank.edz")), QString("with blank.edz"));  // exists: whole
    QCOMPARE(FileNameOfText(QString("a b")), QString("a"));
    QCOMPARE(FileNameOfText(QString("\"a b\" c")), QString("a b"));
    QCOMPARE(FileNameOfText(QString("\"/x y/z\"")), QString("/x y/z"));
    QCOMPARE(FileNameOfText(QString("")), QString(""));
    QCOMPARE(TextOfChosenFile(QString("/a b/c")), QString("\"/a b/c\""));
    QCOMPARE(TextOfChosenFile(QString("/ab/c")), QString("/ab/c"));
  }
};

}  // namespace zestawnica

int main(int argc, char** argv) {
  zestawnica::Application app(argc, argv);
  zestawnica::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
