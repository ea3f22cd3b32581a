#include "app/win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/file_fields.h"
#include "app/win32/control_ids.h"
#include "app/window_place.h"
#include "platform/windows_support.h"
#include "test_support.h"

namespace zestawnica::win32 {
namespace {

// A box as the user saw it.
struct Box {
  std::wstring caption;
  std::wstring text;
  BoxIcon icon;
  std::vector<std::wstring> extras;
  bool read_enabled;  // "Czytaj" could be pressed behind it
};

// A desktop whose user answers as scripted (OK and cancelled dialogs when
// nothing is), noting every box, dialog and file opened.
class ScriptedDesk : public WindowDesk {
 public:
  int ShowBox(HWND owner, const std::wstring& caption, const std::wstring& text, BoxIcon icon,
              const std::vector<std::wstring>& extras) override {
    boxes.push_back(Box{caption, text, icon, extras, IsWindowEnabled(GetDlgItem(owner, kReadButton)) != FALSE});
    if (presses.empty()) return -1;
    const int pressed = presses.front();
    presses.pop_front();
    return pressed;
  }
  std::wstring AskOpenName(HWND, const FileQuestion& question) override { return Answer(question); }
  std::wstring AskSaveName(HWND, const FileQuestion& question) override { return Answer(question); }
  bool OpenFile(const std::wstring& file) override {
    opened.push_back(file);
    return opens;
  }
  std::wstring DocumentsFolder() override { return documents; }

  std::deque<int> presses;
  std::deque<std::wstring> names;
  bool opens = true;
  std::wstring documents;
  std::vector<Box> boxes;
  std::vector<FileQuestion> questions;
  std::vector<std::wstring> opened;

 private:
  std::wstring Answer(const FileQuestion& question) {
    questions.push_back(question);
    if (names.empty()) return std::wstring();
    const std::wstring name = names.front();
    names.pop_front();
    return name;
  }
};

std::wstring TextOf(HWND control) {
  wchar_t text[1024];
  GetWindowTextW(control, text, 1024);
  return text;
}

RECT WindowRect(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

ScreenRect WorkArea(HWND window) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  return ScreenRect{work.left, work.top, work.right - work.left, work.bottom - work.top};
}

// Each test works in a folder holding the report example, its working
// folder, with the program file in a folder "program" of it, so that the
// default names load the example and the report lands beside the program.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Dzialki.edz", "Punkty.acs"}) {
      testing::WriteWholeFile(dir_.File(name), testing::ReadWholeFile(testing::Fixture(
                                                   std::string("report_example/") + name)));
    }
    std::filesystem::create_directory(dir_.path() / "program");
    earlier_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    Open(dir_.File("program/zestawnica.exe"));
  }

  void TearDown() override {
    window_.reset();
    std::filesystem::current_path(earlier_folder_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  }

  // A new window for the program file at program (UTF-8), installed or
  // not; never shown, as messages drive it.
  void Open(const std::string& program, bool installed = false) {
    window_.reset();
    data_ = std::make_unique<WorkingData>();
    MainWindow::Setup setup;
    setup.program_path = Utf16(program);
    setup.installed = installed;
    setup.settings_key = kSettingsKey;
    window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), *data_, desk_, setup);
    Pump();
  }

  // Handles what waits in the queue, as the program's loop would.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND Window() const { return window_->handle(); }
  HWND Control(int id) const { return GetDlgItem(Window(), id); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  bool Ended() const { return !IsWindow(Window()); }

  void Click(int id) {
    SendMessageW(Control(id), BM_CLICK, 0, 0);
    Pump();
  }
  void Read() { Click(kReadButton); }
  void Count() { Click(kStatisticsButton); }
  void SetText(int id, const std::string& text) { SetWindowTextW(Control(id), Utf16(text).c_str()); }

  int Rows() const { return ListView_GetItemCount(Control(kAttributeList)); }
  bool Ticked(int row) const { return ListView_GetCheckState(Control(kAttributeList), row) == TRUE; }
  // A row's check box clicked by the user.
  void Tick(int row, bool ticked) {
    ListView_SetCheckState(Control(kAttributeList), row, ticked);
    Pump();
  }
  // A key pressed on the list, with row current.
  void KeyOnList(int row, UINT key, wchar_t character) {
    const HWND list = Control(kAttributeList);
    ListView_SetItemState(list, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    SendMessageW(list, WM_KEYDOWN, key, 0);
    if (character != 0) SendMessageW(list, WM_CHAR, character, 0);
    SendMessageW(list, WM_KEYUP, key, 0);
    Pump();
  }

  // Files dropped at point of the window's client area, as Explorer drops
  // them.
  void Drop(const std::vector<std::string>& files, POINT point) {
    std::wstring names;
    for (const std::string& file : files) names += Utf16(file) + L'\0';
    names += L'\0';
    const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = point;
    drop->fWide = TRUE;
    memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    SendMessageW(Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    Pump();
  }
  // The middle of control in the window's client area.
  POINT MiddleOf(int id) const {
    RECT rect;
    GetWindowRect(Control(id), &rect);
    POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(Window(), &middle);
    return middle;
  }

  static constexpr wchar_t kSettingsKey[] = L"Software\\Zestawnica-test";
  testing::TempDir dir_;
  std::filesystem::path earlier_folder_;
  ScriptedDesk desk_;
  std::unique_ptr<WorkingData> data_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, StartsAsDesigned) {
  EXPECT_EQ(TextOf(Window()), L"Statystyka");
  EXPECT_EQ(TextOf(Control(kParcelsLabel)), L"Działki :");
  EXPECT_EQ(TextOf(Control(kPointsLabel)), L"Punkty :");
  EXPECT_EQ(TextOf(Control(kParcelsField)), L"Dzialki.edz");
  EXPECT_EQ(TextOf(Control(kPointsField)), L"Punkty.acs");
  EXPECT_EQ(TextOf(Control(kReadButton)), L"&Czytaj");
  EXPECT_EQ(TextOf(Control(kStatisticsButton)), L"&Statystyka");
  EXPECT_TRUE(Enabled(kReadButton));
  EXPECT_FALSE(Enabled(kStatisticsButton));
  EXPECT_FALSE(IsWindowVisible(Control(kProgressBar)));
  EXPECT_FALSE(Enabled(kAttributeList));
  EXPECT_EQ(Rows(), 0);

  // The designed client width at the window's DPI; the list has no height.
  RECT client;
  GetClientRect(Window(), &client);
  const UINT dpi = GetDpiForWindow(Window());
  EXPECT_EQ(client.right, MulDiv(581, static_cast<int>(dpi), 96));
  RECT list;
  GetClientRect(Control(kAttributeList), &list);
  EXPECT_EQ(list.bottom, 0);
  EXPECT_GE(client.bottom, MulDiv(124, static_cast<int>(dpi), 96));

  // Tab visits each field and its browse button, then the command buttons
  // that take it; the empty list and the disabled "Statystyka" are passed.
  std::vector<int> order;
  HWND at = Control(kParcelsField);
  do {
    order.push_back(GetDlgCtrlID(at));
    at = GetNextDlgTabItem(Window(), at, FALSE);
  } while (at != Control(kParcelsField) && order.size() < 20);
  EXPECT_EQ(order, (std::vector<int>{kParcelsField, kParcelsBrowse, kPointsField, kPointsBrowse, kReadButton}));
}

TEST_F(MainWindowTest, PlacedAtTheDesignedPlaceOrMovedTheLeastIntoTheWorkArea) {
  const RECT outer = WindowRect(Window());
  const ScreenRect work = WorkArea(Window());
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  EXPECT_LE(outer.right, work.left + work.width);
  EXPECT_LE(outer.bottom, work.top + work.height);
  // Kept on each side where it fits, else against the far edge.
  if (kDesignedPlace.x + width <= work.left + work.width) {
    EXPECT_EQ(outer.left, kDesignedPlace.x);
  } else {
    EXPECT_EQ(outer.right, work.left + work.width);
  }
  if (kDesignedPlace.y + height <= work.top + work.height) {
    EXPECT_EQ(outer.top, kDesignedPlace.y);
  } else {
    EXPECT_EQ(outer.bottom, work.top + work.height);
  }
}

TEST_F(MainWindowTest, EveryReadingGrowsTheWindowUntilTheWorkAreaIsFull) {
  const RECT before = WindowRect(Window());
  Read();
  ASSERT_EQ(Rows(), 2);
  EXPECT_TRUE(Enabled(kAttributeList));
  RECT row;
  ListView_GetItemRect(Control(kAttributeList), 0, &row, LVIR_BOUNDS);
  const int growth = GrowthOfReading(2, row.bottom - row.top);
  RECT after = WindowRect(Window());
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + growth);
  EXPECT_EQ(after.top, before.top);

  // Reading after reading, it moves up as it grows, then stops at the work
  // area's height; it never runs off it.
  const ScreenRect work = WorkArea(Window());
  for (int reading = 0; reading < 200 && after.bottom - after.top < work.height; ++reading) {
    Read();
    const RECT grown = WindowRect(Window());
    EXPECT_GE(grown.top, work.top);
    EXPECT_LE(grown.bottom, work.top + work.height);
    EXPECT_GT(grown.bottom - grown.top, after.bottom - after.top);
    after = grown;
  }
  EXPECT_EQ(after.top, work.top);
  EXPECT_EQ(after.bottom - after.top, work.height);
  Read();
  EXPECT_EQ(WindowRect(Window()).top, work.top);
  EXPECT_EQ(WindowRect(Window()).bottom, work.top + work.height);
}

TEST_F(MainWindowTest, TicksOnEnabledRowsOnlyEnableStatistics) {
  Read();
  ASSERT_EQ(Rows(), 2);  // NR, not coded, and ZNAK
  EXPECT_EQ(ListView_GetItemState(Control(kAttributeList), 0, LVIS_STATEIMAGEMASK), 0u);  // no check box
  Tick(0, true);
  KeyOnList(0, VK_SPACE, L' ');
  EXPECT_FALSE(Ticked(0));
  EXPECT_FALSE(Enabled(kStatisticsButton));

  KeyOnList(1, VK_SPACE, L' ');
  EXPECT_TRUE(Ticked(1));
  EXPECT_TRUE(data_->catalogue.entry(1).ticked);
  EXPECT_TRUE(Enabled(kStatisticsButton));
  KeyOnList(1, VK_SUBTRACT, L'-');  // every enabled row unticked
  EXPECT_FALSE(Ticked(1));
  EXPECT_FALSE(Enabled(kStatisticsButton));
  KeyOnList(1, VK_ADD, L'+');  // every enabled row ticked, NR still not
  EXPECT_TRUE(Ticked(1));
  EXPECT_FALSE(Ticked(0));
  EXPECT_TRUE(Enabled(kStatisticsButton));
  Tick(1, false);
  EXPECT_FALSE(Enabled(kStatisticsButton));

  // A new reading shows every row unticked.
  Tick(1, true);
  Read();
  EXPECT_FALSE(Ticked(1));
  EXPECT_FALSE(Enabled(kStatisticsButton));
}

TEST_F(MainWindowTest, StatisticsWritesTheReportTellsItAndEnds) {
  Read();
  Tick(1, true);
  desk_.presses = {0};  // "Otwórz raport"
  Count();
  ASSERT_EQ(desk_.boxes.size(), 1u);
  const Box& box = desk_.boxes[0];
  EXPECT_EQ(box.caption, L"Komunikat");
  EXPECT_EQ(box.text, L"Wynik zapisałem do pliku wkz_zestawnica.txt");
  EXPECT_EQ(box.icon, BoxIcon::kInformation);
  EXPECT_EQ(box.extras, (std::vector<std::wstring>{L"&Otwórz raport", L"Zapisz &arkusz…"}));
  EXPECT_FALSE(box.read_enabled);
  const std::string report = dir_.File("program/wkz_zestawnica.txt");
  EXPECT_EQ(testing::ReadWholeFile(report), testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  ASSERT_EQ(desk_.opened.size(), 1u);
  EXPECT_EQ(std::filesystem::path(desk_.opened[0]), std::filesystem::absolute(testing::PathOf(report)).make_preferred());
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(data_->point_lines.Bytes().empty());  // the data released
}

TEST_F(MainWindowTest, WorkbookSavedFromTheClosingBox) {
  Read();
  Tick(1, true);
  const std::string workbook = dir_.File("zestawienie.xlsx");
  desk_.presses = {1, -1};  // "Zapisz arkusz…", then OK
  desk_.names = {Utf16(workbook)};
  Count();
  ASSERT_EQ(desk_.questions.size(), 1u);
  EXPECT_EQ(desk_.questions[0].title, L"Zapisz arkusz");
  EXPECT_EQ(desk_.questions[0].kind_pattern, L"*.xlsx");
  EXPECT_NE(desk_.questions[0].proposed.find(L"program\\wkz_zestawnica.xlsx"), std::wstring::npos)
      << Utf8(desk_.questions[0].proposed);
  EXPECT_GT(std::filesystem::file_size(testing::PathOf(workbook)), 0u);
  ASSERT_EQ(desk_.boxes.size(), 2u);
  EXPECT_EQ(desk_.boxes[1].text, L"Wynik zapisałem do pliku wkz_zestawnica.txt\nArkusz zapisałem do pliku " +
                                     Utf16(workbook));
  EXPECT_TRUE(Ended());
}

TEST_F(MainWindowTest, ReportBesideTheParcelsWhereTheProgramFolderCannotTakeIt) {
  Open(dir_.File("missing/zestawnica.exe"));
  Read();
  Tick(1, true);
  Count();
  const std::filesystem::path beside = std::filesystem::absolute(dir_.path() / "wkz_zestawnica.txt").make_preferred();
  EXPECT_TRUE(std::filesystem::exists(beside));
  ASSERT_EQ(desk_.boxes.size(), 1u);
  EXPECT_EQ(desk_.boxes[0].text, L"Wynik zapisałem do pliku " + beside.wstring());  // in full, to be found
  EXPECT_TRUE(Ended());
}

TEST_F(MainWindowTest, InstalledWritesBesideTheParcelsAndStartsWithTheFilesLastRead) {
  Open(dir_.File("program/zestawnica.exe"), /*installed=*/true);
  Read();
  Open(dir_.File("program/zestawnica.exe"), /*installed=*/true);
  const std::wstring parcels = std::filesystem::absolute(dir_.path() / "Dzialki.edz").make_preferred().wstring();
  const std::wstring field = TextOf(Control(kParcelsField));
  EXPECT_EQ(Utf8(field), TextOfChosenFile(Utf8(parcels)));
  Read();
  Tick(1, true);
  Count();
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "program/wkz_zestawnica.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "wkz_zestawnica.txt"));
}

TEST_F(MainWindowTest, NoFolderTakesTheReportThenTheSaveDialogAsks) {
  Open(dir_.File("missing/zestawnica.exe"));
  Read();
  Tick(1, true);
  // The parcels file read from a folder that is gone by the count.
  data_->parcels_name = dir_.File("gone/Dzialki.edz");
  desk_.documents = Utf16(dir_.File("documents"));
  Count();
  ASSERT_EQ(desk_.boxes.size(), 1u);
  EXPECT_EQ(desk_.boxes[0].caption, L"zestawnica");
  EXPECT_EQ(desk_.boxes[0].icon, BoxIcon::kError);
  EXPECT_EQ(desk_.boxes[0].text.rfind(L"Nie można utworzyć pliku wyniku: ", 0), 0u);
  EXPECT_NE(desk_.boxes[0].text.find(L'\n'), std::wstring::npos);  // the system's reason below
  ASSERT_EQ(desk_.questions.size(), 1u);
  EXPECT_EQ(desk_.questions[0].title, L"Zapisz raport jako…");
  EXPECT_EQ(desk_.questions[0].folder, desk_.documents);
  // Cancelled, the window stays, ready to count again.
  EXPECT_FALSE(Ended());
  EXPECT_TRUE(Enabled(kStatisticsButton));
  EXPECT_TRUE(Enabled(kReadButton));
}

TEST_F(MainWindowTest, FileThatCannotBeLoadedIsNamedWithTheSystemsReason) {
  struct Case {
    std::string field;   // the parcels field's text
    std::string shown;   // the name the box gives
  };
  std::filesystem::create_directory(dir_.path() / "folder.edz");
  const Case cases[] = {
      {"\"brak pliku.edz\"", "brak pliku.edz"},  // quotes removed
      {"folder.edz", "folder.edz"},
  };
  std::vector<std::wstring> reasons;
  for (const Case& c : cases) {
    desk_.boxes.clear();
    SetText(kParcelsField, c.field);
    Read();
    ASSERT_EQ(desk_.boxes.size(), 1u) << c.field;
    const Box& box = desk_.boxes[0];
    EXPECT_EQ(box.caption, L"Komunikat");
    EXPECT_EQ(box.icon, BoxIcon::kError);
    const std::wstring told = Utf16(LoadFailureText(c.shown) + "\r\n");
    ASSERT_EQ(box.text.rfind(told, 0), 0u) << Utf8(box.text);
    reasons.push_back(box.text.substr(told.size()));
    EXPECT_FALSE(reasons.back().empty());
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(Enabled(kStatisticsButton));
  }
  EXPECT_NE(reasons[0], reasons[1]);
}

TEST_F(MainWindowTest, ErrorInTheParcelsFileShowsItsLine) {
  testing::WriteWholeFile(dir_.File("Dzialki.edz"), "12-1\r\nx\r\ncztery\r\n");
  Read();
  Tick(1, true);
  Count();
  ASSERT_EQ(desk_.boxes.size(), 1u);
  EXPECT_EQ(desk_.boxes[0].text, L"'cztery' is not a valid integer value.\nDzialki.edz:3");
  EXPECT_EQ(desk_.boxes[0].caption, L"zestawnica");
  EXPECT_FALSE(IsWindowVisible(Control(kProgressBar)));  // a full bar would read as success
  EXPECT_FALSE(Ended());
}

TEST_F(MainWindowTest, DroppedFilesGoToTheFieldDroppedOnElseByExtension) {
  Drop({"C:\\dane\\z odstępem.txt", "C:\\inne.acs"}, MiddleOf(kPointsField));
  EXPECT_EQ(TextOf(Control(kPointsField)), L"\"C:\\dane\\z odstępem.txt\"");  // the first, quoted
  EXPECT_EQ(TextOf(Control(kParcelsField)), L"Dzialki.edz");
  Drop({"C:\\b.txt", "C:\\p.ACS", "C:\\d.edz"}, POINT{5, 110});  // on the panel
  EXPECT_EQ(TextOf(Control(kParcelsField)), L"C:\\d.edz");
  EXPECT_EQ(TextOf(Control(kPointsField)), L"C:\\p.ACS");
}

TEST_F(MainWindowTest, BrowseStartsInTheFieldsFolderWithItsKindOfFile) {
  SetText(kPointsField, dir_.File("Punkty.acs"));
  const std::string chosen = dir_.File("z odstępem.edz");
  desk_.names = {Utf16(chosen)};
  Click(kParcelsBrowse);
  ASSERT_EQ(desk_.questions.size(), 1u);
  EXPECT_EQ(desk_.questions[0].kind_name, L"Działki (*.edz)");
  EXPECT_EQ(desk_.questions[0].kind_pattern, L"*.edz");
  EXPECT_EQ(desk_.questions[0].proposed, L"Dzialki.edz");
  // The bare name names no folder: the other field's folder.
  EXPECT_EQ(std::filesystem::path(desk_.questions[0].folder), std::filesystem::path(dir_.path()));
  EXPECT_EQ(TextOf(Control(kParcelsField)), L"\"" + Utf16(chosen) + L"\"");
  Click(kPointsBrowse);  // cancelled: the field keeps its text
  EXPECT_EQ(desk_.questions[1].kind_pattern, L"*.acs");
  EXPECT_EQ(TextOf(Control(kPointsField)), Utf16(dir_.File("Punkty.acs")));
}

TEST_F(MainWindowTest, InputToTheWindowIsDroppedWhileACommandRuns) {
  // Waiting when "Czytaj" starts, handled while it reads: keys to a field,
  // a click on a browse button, a close from the desktop.
  PostMessageW(Control(kParcelsField), WM_CHAR, L'x', 0);
  PostMessageW(Control(kParcelsBrowse), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageW(Control(kParcelsBrowse), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  PostMessageW(Window(), WM_CLOSE, 0, 0);
  Read();
  EXPECT_EQ(Rows(), 2);  // the reading ends as always
  EXPECT_EQ(TextOf(Control(kParcelsField)), L"Dzialki.edz");
  EXPECT_TRUE(desk_.questions.empty());
  EXPECT_FALSE(Ended());
  // Once it ends, input reaches the window again.
  PostMessageW(Control(kParcelsField), WM_CHAR, L'x', 0);
  Pump();
  EXPECT_NE(TextOf(Control(kParcelsField)), L"Dzialki.edz");
}

TEST_F(MainWindowTest, ClosedWithoutStatisticsWritesNothing) {
  Read();
  Tick(1, true);
  SendMessageW(Window(), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(testing::FileNamesIn(dir_.path() / "program").empty());
}

TEST(IsInstalledProgramTest, InstalledOnlyUnderTheSystemsProgramFolders) {
  const struct {
    const wchar_t* program;
    bool installed;
  } cases[] = {
      {L"C:\\Program Files\\Zestawnica\\zestawnica.exe", true},
      {L"c:\\program files\\zestawnica\\zestawnica.exe", true},  // letter case aside
      {L"C:\\Program Files (x86)\\Zestawnica\\zestawnica.exe", true},
      {L"C:\\Program Files\\..\\Users\\zestawnica.exe", false},  // as the system resolves it
      {L"C:\\Program FilesX\\zestawnica.exe", false},
      {L"C:\\Users\\geodeta\\Pobrane\\zestawnica\\zestawnica.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInstalledProgram(c.program), c.installed) << Utf8(c.program);
  // As the loader may give the name of a program that is there.
  const std::wstring existing = L"C:\\Program Files\\Internet Explorer\\iexplore.exe";
  EXPECT_TRUE(IsInstalledProgram(L"\\\\?\\" + existing));
  const std::wstring short_form = FilledText(
      [&existing](wchar_t* buffer, DWORD size) { return GetShortPathNameW(existing.c_str(), buffer, size); });
  if (short_form.empty() || short_form == existing) GTEST_SKIP() << "no short name of " << Utf8(existing);
  EXPECT_TRUE(IsInstalledProgram(short_form)) << Utf8(short_form);
}

TEST(ApplicationTitleTest, NameCutAtTheFirstDotTheRestInLowerCase) {
  EXPECT_EQ(ApplicationTitle(L"C:\\Program Files\\Zestawnica\\zestawnica.exe"), L"zestawnica");
  EXPECT_EQ(ApplicationTitle(L"C:\\x\\ZEST.Prog.exe"), L"Zest");
  EXPECT_EQ(ApplicationTitle(L"C:\\x\\ŻÓŁW.exe"), L"Żółw");
}

}  // namespace
}  // namespace zestawnica::win32
