#include "app/main_window.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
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
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Presses OK on the next modal message box once it shows, recording it.
  void CloseNextBox(Box* box) {
    auto* timer = new QTimer(window_.get());
    connect(timer, &QTimer::timeout, timer, [timer, box] {
      auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (shown == nullptr) return;
      *box = Box{true, shown->windowTitle(), shown->text(), shown->icon()};
      timer->stop();
      shown->button(QMessageBox::Ok)->click();
    });
    timer->start(10);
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
    data_ = std::make_unique<WorkingData>();
    window_ = std::make_unique<MainWindow>(*data_, QString::fromStdString(dir_->File("zestawnica")));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    window_.reset();
    data_.reset();
    QDir::setCurrent(old_current_);
    dir_.reset();
  }

  void startState() {
    QCOMPARE(window_->windowTitle(), QString("Statystyka"));
    QCOMPARE(window_->pos(), QPoint(582, 191));
    QCOMPARE(window_->size(), QSize(581, 124));
    QCOMPARE(window_->attributeList->height(), 0);
    QCOMPARE(window_->attributeList->RowCount(), 0);
    QVERIFY(!window_->statisticsButton->isEnabled());
    QVERIFY(window_->readButton->isEnabled());
    QVERIFY(window_->progressBar->isHidden());
    QCOMPARE(window_->parcelsLabel->text(), QString("Działki :"));
    QCOMPARE(window_->pointsLabel->text(), QString("Punkty :"));
    QCOMPARE(window_->parcelsField->text(), QString("Dzialki.edz"));
    QCOMPARE(window_->pointsField->text(), QString("Punkty.acs"));
    QCOMPARE(window_->statisticsButton->geometry(), QRect(460, 31, 75, 21));
    QCOMPARE(window_->parcelsField->initial_dir(), QString::fromStdString(dir_->path().string()));
    QCOMPARE(QString::fromStdString(data_->program_dir), QString::fromStdString(dir_->path().string()));
  }

  void readListsRowsAndGrowsEveryTime() {
    QSignalSpy ticks(window_->attributeList, &CheckListBox::clickCheck);
    Read();
    QCOMPARE(window_->attributeList->RowCount(), 2);
    QCOMPARE(window_->attributeList->item(0)->text(), QString("NR"));
    QVERIFY(!window_->attributeList->IsRowEnabled(0));
    QVERIFY(window_->attributeList->IsRowEnabled(1));
    const int row = window_->attributeList->RowHeight() + 1;
    QVERIFY(row > 1);
    QCOMPARE(window_->height(), 124 + 2 * row);
    QCOMPARE(window_->attributeList->height(), 2 * row);
    Read();
    QCOMPARE(window_->height(), 124 + 4 * row);
    QCOMPARE(ticks.count(), 0);  // the program's own changes raise nothing
    QVERIFY(window_->progressBar->isHidden());  // shown while the files load only
    QVERIFY(!window_->statisticsButton->isEnabled());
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
    QVERIFY(!window_->statisticsButton->isEnabled());  // the rows' dictionaries are gone
    KeyOnRow(1, Qt::Key_Space);
    KeyOnRow(1, Qt::Key_Space);
    QVERIFY(!window_->statisticsButton->isEnabled());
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
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toInt(), 0);
    QVERIFY(window_->progressBar->isVisible());
    QCOMPARE(window_->progressBar->maximum(),  // the bytes of the points file
             static_cast<int>(testing::ReadWholeFile(testing::Fixture("report_example/Punkty.acs")).size()));
    QCOMPARE(testing::ReadWholeFile(dir_->File("wkz_zestawnica.txt")),
             testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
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
    QCOMPARE(ended.count(), 0);
    QVERIFY(window_->statisticsButton->isEnabled());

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
