#include "app/main_window.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/application.h"
#include "app/check_list_box.h"
#include "app/file_name_edit.h"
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

 public slots:
  // Stands in for the desktop's viewer.
  void openUrl(const QUrl& url) { opened_ = url; }

 private:
  // Hands the next modal dialog of type T to act, which closes it, once it
  // shows.
  template <typename T>
  void OnNextModal(std::function<void(T*)> act) {
    auto* timer = new QTimer(window_.get());
    connect(timer, &QTimer::timeout, timer, [timer, act] {
      auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
      if (shown == nullptr || !shown->isVisible()) return;
      timer->stop();
      act(shown);
    });
    timer->start(10);
  }

  // Presses the button called press (OK when empty) on the next modal
  // message box once it shows, recording it.
  void CloseNextBox(Box* box, const QString& press = QString()) {
    OnNextModal<QMessageBox>([this, box, press](QMessageBox* shown) {
      QStringList buttons;
      QAbstractButton* pressed = shown->button(QMessageBox::Ok);
      for (QAbstractButton* button : shown->buttons()) {
        buttons << button->text();
        if (button->text() == press) pressed = button;
      }
      *box = Box{true, shown->windowTitle(), shown->text(), shown->icon(), buttons,
                 shown->defaultButton() == shown->button(QMessageBox::Ok),
                 window_->readButton->isEnabled() || window_->statisticsButton->isEnabled()};
      pressed->click();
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

  // A window over data whose program file is program_path.
  void OpenWindow(const std::string& program_path) {
    window_.reset();
    data_ = std::make_unique<WorkingData>();
    window_ = std::make_unique<MainWindow>(*data_, QString::fromStdString(program_path));
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // Where the report goes when the program's folder cannot take it: the
  // default names point into a folder "data" of the working folder.
  void ReadFromDataFolder() {
    const std::filesystem::path data = dir_->path() / "data";
    std::filesystem::create_directory(data);
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) std::filesystem::rename(dir_->path() / name, data / name);
    OpenWindow(dir_->File("closed/zestawnica"));
    window_->parcelsField->setText("data/Dzialki.edz");
    window_->pointsField->setText("data/Punkty.acs");
    Read();
    KeyOnRow(1, Qt::Key_Space);
  }

  // The command buttons and the fields of the panel, from left to right
  // and top to bottom.
  QList<QWidget*> PanelWidgets(const MainWindow& window) const {
    return {window.parcelsLabel, window.parcelsField, window.pointsLabel, window.pointsField,
            window.readButton, window.statisticsButton};
  }

  void Read() { QTest::mouseClick(window_->readButton, Qt::LeftButton); }

  // Makes row current and presses key on the list.
  void KeyOnRow(int row, Qt::Key key) {
    window_->attributeList->setCurrentRow(row);
    QTest::keyClick(window_->attributeList, key);
  }

  void KeyText(const char* text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(window_->attributeList, &press);
  }

  std::unique_ptr<testing::TempDir> dir_;
  std::unique_ptr<WorkingData> data_;
  std::unique_ptr<MainWindow> window_;
  QString old_current_;
  QUrl opened_;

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
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    opened_ = QUrl();
  }

  void cleanup() {
    QDesktopServices::unsetUrlHandler("file");
    window_.reset();
    data_.reset();
    QDir::setCurrent(old_current_);
    dir_.reset();
  }

  void startState() {
    QCOMPARE(window_->windowTitle(), QString("Statystyka"));
    QCOMPARE(window_->pos(), QPoint(582, 191));
    QCOMPARE(window_->width(), 581);
    QCOMPARE(window_->height(), window_->panel->height());
    QVERIFY(window_->height() >= 124);  // taller where the font needs it
    QCOMPARE(window_->attributeList->height(), 0);
    QCOMPARE(window_->attributeList->RowCount(), 0);
    QVERIFY(!window_->attributeList->isEnabled());  // takes no focus
    QVERIFY(!window_->statisticsButton->isEnabled());
    QVERIFY(window_->readButton->isEnabled());
    QVERIFY(window_->progressBar->isHidden());
    QCOMPARE(window_->parcelsLabel->text(), QString("Działki :"));
    QCOMPARE(window_->pointsLabel->text(), QString("Punkty :"));
    QCOMPARE(window_->readButton->text(), QString("&Czytaj"));
    QCOMPARE(window_->statisticsButton->text(), QString("&Statystyka"));
    QCOMPARE(window_->parcelsField->text(), QString("Dzialki.edz"));
    QCOMPARE(window_->pointsField->text(), QString("Punkty.acs"));
    QCOMPARE(window_->parcelsField->initial_dir(), QString::fromStdString(dir_->path().string()));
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
    const MainWindow& window = *window_;

    for (QLabel* label : {window.parcelsLabel, window.pointsLabel}) {
      QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
               qPrintable(label->text()));
      QVERIFY(label->height() >= label->fontMetrics().height());
    }
    for (QPushButton* button : {window.readButton, window.statisticsButton}) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
      QVERIFY2(inside.width() >= text.width() && inside.height() >= text.height(), qPrintable(button->text()));
      QVERIFY(button->width() >= 75 && button->height() >= 21);
    }
    for (FileNameEdit* field : {window.parcelsField, window.pointsField}) {
      auto* edit = field->findChild<QLineEdit*>();
      QVERIFY(edit->height() >= edit->minimumSizeHint().height());
      QVERIFY(field->browseButton()->width() >= field->browseButton()->minimumSizeHint().width());
    }
    // Side by side, none over another, all inside the panel.
    const QList<QWidget*> widgets = PanelWidgets(window);
    for (int at = 0; at + 1 < widgets.size(); ++at) {
      QVERIFY(!widgets[at]->geometry().intersects(widgets[at + 1]->geometry()));
    }
    QVERIFY(window.pointsField->geometry().right() < window.readButton->geometry().left());
    QVERIFY(window.panel->contentsRect().contains(window.statisticsButton->geometry()));
    QVERIFY(window.panel->contentsRect().contains(window.progressBar->geometry()));
    // A button that needs more than its designed width grows to the left.
    QCOMPARE(window.statisticsButton->geometry().right(), 534);
    QCOMPARE(window.readButton->geometry().right(), window.statisticsButton->geometry().left() - 14);
    if (scale == 1.0) {
      QCOMPARE(window.statisticsButton->geometry().left(), 460);
      QCOMPARE(window.readButton->geometry().left(), 372);
    }
    QCOMPARE(window.progressBar->geometry().top() - window.pointsField->geometry().bottom(),
             83 - (31 + 21 - 1));

    const QRect field = window.parcelsField->geometry();
    const QRect button = window.statisticsButton->geometry();
    window_->resize(window.width() + 200, window.height());
    QTRY_COMPARE(window.parcelsField->width(), field.width() + 200);
    QCOMPARE(window.pointsField->width(), field.width() + 200);
    QCOMPARE(window.statisticsButton->geometry(), button.translated(200, 0));
  }

  void readListsRowsAndGrowsEveryTime() {
    const int start_height = window_->height();
    QSignalSpy ticks(window_->attributeList, &CheckListBox::clickCheck);
    Read();
    QCOMPARE(window_->attributeList->RowCount(), 2);
    QCOMPARE(window_->attributeList->item(0)->text(), QString("NR"));
    QVERIFY(!window_->attributeList->IsRowEnabled(0));
    QVERIFY(window_->attributeList->IsRowEnabled(1));
    QVERIFY(window_->attributeList->isEnabled());
    const int row = window_->attributeList->RowHeight() + 1;
    QVERIFY(row > 1);
    QCOMPARE(window_->height(), start_height + 2 * row);
    QCOMPARE(window_->attributeList->height(), 2 * row);
    Read();
    QCOMPARE(window_->height(), start_height + 4 * row);
    QCOMPARE(ticks.count(), 0);  // the program's own changes raise nothing
    QVERIFY(window_->progressBar->isHidden());  // shown while the files load only
    QVERIFY(!window_->statisticsButton->isEnabled());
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
    QSignalSpy ticks(window_->attributeList, &CheckListBox::clickCheck);
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(window_->attributeList->IsTicked(1));
    QVERIFY(window_->statisticsButton->isEnabled());
    QVERIFY(data_->catalogue.entry(1).ticked);
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(!window_->statisticsButton->isEnabled());
    KeyOnRow(0, Qt::Key_Space);  // a disabled row cannot be ticked
    QVERIFY(!window_->attributeList->IsTicked(0));
    KeyText("+");
    QVERIFY(window_->attributeList->IsTicked(1));
    QVERIFY(!window_->attributeList->IsTicked(0));
    QVERIFY(window_->statisticsButton->isEnabled());
    KeyText("-");
    QVERIFY(!window_->attributeList->IsTicked(1));
    QVERIFY(!window_->statisticsButton->isEnabled());
    QCOMPARE(ticks.count(), 4);  // once per change by the user
  }

  void loadErrorNamesTheFileWithoutQuotes() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(window_->statisticsButton->isEnabled());
    window_->parcelsField->setText("\"no such.edz\"");
    Box box;
    CloseNextBox(&box);
    Read();
    QVERIFY(box.shown);
    QCOMPARE(box.title, QString("Komunikat"));
    QCOMPARE(box.text, QString("Błąd przy otwarciu pliku ! \r\nno such.edz"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!box.commands_enabled);  // "Czytaj" was still running
    QVERIFY(window_->readButton->isEnabled());
    QVERIFY(!window_->statisticsButton->isEnabled());  // the rows' dictionaries are gone
    // The earlier rows stay in view, disabled: they cannot be ticked.
    QCOMPARE(window_->attributeList->RowCount(), 2);
    QVERIFY(!window_->attributeList->isEnabled());
    KeyOnRow(1, Qt::Key_Space);
    KeyText("+");
    QVERIFY(!window_->statisticsButton->isEnabled());

    // A reading that succeeds brings them back.
    window_->parcelsField->setText("Dzialki.edz");
    Read();
    QVERIFY(window_->attributeList->isEnabled());
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(window_->statisticsButton->isEnabled());
  }

  void statystykaWritesTheReportAndEnds() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QSignalSpy ended(window_.get(), &MainWindow::programEnded);
    Box box;
    CloseNextBox(&box);
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    QCOMPARE(box.text, QString("Wynik zapisałem do pliku wkz_zestawnica.txt"));
    QCOMPARE(box.title, QString("Komunikat"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QStringList({"OK", "Otwórz raport"}));
    QVERIFY(box.ok_is_default);
    QVERIFY(!box.commands_enabled);
    QVERIFY(opened_.isEmpty());  // OK opens nothing
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    QVERIFY(window_->progressBar->isVisible());
    QCOMPARE(window_->progressBar->maximum(),  // the bytes of the points file
             static_cast<int>(testing::ReadWholeFile(testing::Fixture("report_example/Punkty.acs")).size()));
    QCOMPARE(testing::ReadWholeFile(dir_->File("wkz_zestawnica.txt")),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  }

  // Escape ends the closing box as OK does; where no viewer opens the
  // report, "Otwórz raport" tells where it is, and the program ends.
  void closingBoxByEscapeAndWithoutAViewer() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QSignalSpy ended(window_.get(), &MainWindow::programEnded);
    bool escape_closed = false;
    OnNextModal<QMessageBox>([&escape_closed](QMessageBox* shown) {
      QTest::keyClick(shown, Qt::Key_Escape);
      escape_closed = !shown->isVisible();
      if (!escape_closed) shown->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    QVERIFY(escape_closed);
    QVERIFY(opened_.isEmpty());
    QCOMPARE(ended.count(), 1);

    // The offscreen platform has no viewer to open files with.
    QDesktopServices::unsetUrlHandler("file");
    Read();
    KeyOnRow(1, Qt::Key_Space);
    Box not_opened;
    OnNextModal<QMessageBox>([this, &not_opened](QMessageBox* closing) {
      CloseNextBox(&not_opened);  // the box that follows this one
      for (QAbstractButton* button : closing->buttons()) {
        if (button->text() == "Otwórz raport") button->click();
      }
    });
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    QCOMPARE(not_opened.icon, QMessageBox::Warning);
    QCOMPARE(not_opened.text, "Nie udało się otworzyć raportu. Wynik jest w pliku " +
                                  QString::fromStdString(dir_->File("wkz_zestawnica.txt")));
    QCOMPARE(ended.count(), 2);
  }

  void failedStatystykaShowsTheErrorAndStays() {
    Read();
    KeyOnRow(1, Qt::Key_Space);
    QDir(QString::fromStdString(dir_->path().string())).mkdir("wkz_zestawnica.txt");
    QSignalSpy ended(window_.get(), &MainWindow::programEnded);
    Box box;
    CloseNextBox(&box);
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    QCOMPARE(box.text, QString("File access denied."));
    QCOMPARE(box.title, ApplicationTitle(QCoreApplication::applicationFilePath()));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!box.commands_enabled);
    QCOMPARE(ended.count(), 0);
    QVERIFY(window_->progressBar->isHidden());  // a full bar would read as success
    QVERIFY(window_->statisticsButton->isEnabled());
    QVERIFY(window_->readButton->isEnabled());

    // Mended, the second run counts everything.
    QDir(QString::fromStdString(dir_->path().string())).rmdir("wkz_zestawnica.txt");
    Box second;
    CloseNextBox(&second);
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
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
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    QCOMPARE(box.text, QString("'cztery' is not a valid integer value.\nDzialki.edz:3"));
    QCOMPARE(box.icon, QMessageBox::Critical);
  }

  // An installed program's folder cannot take the report: it goes beside
  // the parcels file, the closing box names it in full and can open it,
  // and the dialogs open in the working folder.
  void reportBesideTheParcelsWhereTheProgramFolderIsClosed() {
    ReadFromDataFolder();
    QCOMPARE(window_->pointsField->initial_dir(), QDir::currentPath());
    QSignalSpy ended(window_.get(), &MainWindow::programEnded);
    Box box;
    CloseNextBox(&box, "Otwórz raport");
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    const QString report = QString::fromStdString(dir_->File("data/wkz_zestawnica.txt"));
    QCOMPARE(box.text, "Wynik zapisałem do pliku " + report);
    QCOMPARE(opened_, QUrl::fromLocalFile(report));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(testing::ReadWholeFile(report.toStdString()),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  }

  void neitherFolderWritableNamesThePathsTried() {
    ReadFromDataFolder();
    std::filesystem::remove_all(dir_->path() / "data");  // the loaded files stay loaded
    QSignalSpy ended(window_.get(), &MainWindow::programEnded);
    Box box;
    CloseNextBox(&box);
    QTest::mouseClick(window_->statisticsButton, Qt::LeftButton);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QString::fromStdString("Nie można utworzyć pliku wyniku: " +
                                              dir_->File("closed/wkz_zestawnica.txt") + ", " +
                                              dir_->File("data/wkz_zestawnica.txt") + "."));
    QCOMPARE(ended.count(), 0);
    QVERIFY(window_->statisticsButton->isEnabled());
  }

  // Tab visits each field, then its browse button, then "Czytaj"; the
  // empty list and the disabled "Statystyka" are passed by.
  void tabOrder() {
    window_->parcelsField->setFocus();
    QList<QWidget*> visited;
    for (int step = 0; step < 6; ++step) {
      visited << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QWidget* parcels_edit = window_->parcelsField->findChild<QLineEdit*>();
    QCOMPARE(visited, QList<QWidget*>({parcels_edit, window_->parcelsField->browseButton(),
                                       window_->pointsField->findChild<QLineEdit*>(),
                                       window_->pointsField->browseButton(), window_->readButton,
                                       parcels_edit}));
    Read();
    window_->readButton->setFocus();
    QTest::keyClick(window_->readButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->attributeList);  // once it has rows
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
    QWidget* targets[] = {window_->parcelsField->findChild<QLineEdit*>(),
                          window_->pointsField->findChild<QLineEdit*>(), window_->readButton,
                          window_->parcelsField->findChild<QLineEdit*>()};
    targets[target]->setFocus();
    QTest::keyClick(targets[target], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(window_->attributeList->RowCount(), 2);  // a shortcut presses after a moment
  }

  // Alt+S runs "Statystyka" once a row is ticked, and only then.
  void altSCounts() {
    QSignalSpy ended(window_.get(), &MainWindow::programEnded);
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(window_->attributeList->RowCount(), 2);
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);
    QCOMPARE(ended.count(), 0);  // nothing ticked
    KeyOnRow(1, Qt::Key_Space);
    Box box;
    CloseNextBox(&box);
    QTest::keyClick(window_->attributeList, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.text, QString("Wynik zapisałem do pliku wkz_zestawnica.txt"));
    QCOMPARE(ended.count(), 1);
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
    FileNameEdit* field = parcels ? window_->parcelsField : window_->pointsField;
    field->browseButton()->setFocus();
    BrowseDialog seen;
    CancelNextBrowse(&seen);
    QTest::keyClick(field->browseButton(), Qt::Key_Return);
    QVERIFY(seen.shown);
    QCOMPARE(seen.filters, QStringList({filter, "Wszystkie pliki (*)"}));
    QCOMPARE(seen.folder, QString::fromStdString(dir_->path().string()));
    QCOMPARE(seen.cancel_text, QString("Anuluj"));
    QVERIFY(seen.columns_fit);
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
    QCOMPARE(FileNameOfText("with blank.edz"), QString("with blank.edz"));  // exists: whole
    QCOMPARE(FileNameOfText("a b"), QString("a"));
    QCOMPARE(FileNameOfText("\"a b\" c"), QString("a b"));
    QCOMPARE(FileNameOfText("\"/x y/z\""), QString("/x y/z"));
    QCOMPARE(FileNameOfText(""), QString(""));
    QCOMPARE(TextOfChosenFile("/a b/c"), QString("\"/a b/c\""));
    QCOMPARE(TextOfChosenFile("/ab/c"), QString("/ab/c"));
  }
};

}  // namespace zestawnica

int main(int argc, char** argv) {
  zestawnica::Application app(argc, argv);
  zestawnica::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
