/*
 * Runs the closing box against a scripted desk instead of a window: a test queues the button
 * presses and file names, shows the box, then checks what the desk noted. Saving is not scripted:
 * workbooks are really written to a temporary folder, so a failed save comes from the file system.
 * The queues must be filled before the box is shown.
 */
#include "app/closing_box.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "load/loaded_text.h"
#include "parcels/parcels.h"
#include "tally/tally_result.h"
#include "platform/path_separator.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// A desk whose user presses the buttons and names the files scripted, and
// that notes every box and every file handed to a viewer.
class ScriptedDesk : public ClosingBoxDesk {
 public:
  int AskInBox(const std::string& text, const std::vector<std::string>& extras) override {
    boxes.push_back(text);
    buttons.push_back(extras);
    // Each box takes one press, and front() needs a non-empty queue, so a script must hold a press
    // for every box it brings up, the last of them ending the loop.
    const int pressed = presses.front();
    presses.pop_front();
    return pressed;
  }
  void ShowErrorInBox(const std::string& text) override { errors.push_back(text); }
  void OpenInViewer(const std::string& file, const char* not_opened) override {
    opened.push_back(file + " | " + not_opened);
  }
  std::string AskWorkbookName(const std::string& proposed) override {
    proposals.push_back(proposed);
    // An empty name stands for a cancelled dialog.
    const std::string chosen = names.front();
    names.pop_front();
    return chosen;
  }
  std::string DocumentsFolder() override { return documents; }

  std::deque<int> presses;
  std::deque<std::string> names;
  std::string documents;
  std::vector<std::string> boxes;
  std::vector<std::vector<std::string>> buttons;
  std::vector<std::string> errors;
  std::vector<std::string> opened;
  std::vector<std::string> proposals;
};

class ClosingBoxTest : public ::testing::Test {
 protected:
  void Show() { ShowClosingBoxWithWorkbook(desk, "Wynik zapisałem do pliku r.txt", report, content); }

  // Members are initialized in the order declared: dir comes before report, which is named in it,
  // and content last, as it is built from the five above it.
  testing::TempDir dir;
  const std::string report = dir.File("wkz_zestawnica.txt");
  ScriptedDesk desk;
  Catalogue catalogue;
  DistrictIndex districts;
  TallyResult result;
  LoadedText point_lines;
  RunFacts facts{{"Dzialki.edz", 10, std::nullopt}, {"Punkty.acs", 20, std::nullopt}, "zestawnica", 0};
  WorkbookContent content{catalogue, districts, result, point_lines, facts};
};

TEST_F(ClosingBoxTest, ReportOpenedOrBoxClosed) {
  desk.presses = {0, -1};
  ShowClosingBox(desk, "Wynik", report);
  ShowClosingBox(desk, "Wynik", report);
  EXPECT_EQ(desk.buttons[0], std::vector<std::string>{"&Otwórz raport"});
  // Two boxes but one entry: press 0 opened the report, -1 opened nothing.
  EXPECT_EQ(desk.opened, std::vector<std::string>{report + " | " + kReportNotOpened});
}

TEST_F(ClosingBoxTest, WorkbookSavedBesideThenOfferedInstead) {
  const std::string workbook = dir.File("wkz_zestawnica.xlsx");
  // The same position does two things: the first 1 saves, the second opens the saved file, which
  // ends the loop.
  desk.presses = {1, 1};
  desk.names = {workbook};
  Show();
  EXPECT_EQ(desk.proposals, std::vector<std::string>{workbook});
  EXPECT_TRUE(std::filesystem::exists(testing::PathOf(workbook)));
  ASSERT_EQ(desk.boxes.size(), 2u);
  EXPECT_EQ(desk.boxes[1], "Wynik zapisałem do pliku r.txt\nArkusz zapisałem do pliku " + workbook);
  EXPECT_EQ(desk.buttons[0], (std::vector<std::string>{"&Otwórz raport", "Zapisz &arkusz…"}));
  EXPECT_EQ(desk.buttons[1], (std::vector<std::string>{"&Otwórz raport", "Otwórz &arkusz"}));
  EXPECT_EQ(desk.opened, std::vector<std::string>{workbook + " | " + kWorkbookNotOpened});
}

TEST_F(ClosingBoxTest, FailedSaveToldThenAskedFromTheDocumentsThenCancelled) {
  const std::string blocked = dir.File("folder.xlsx");
  std::filesystem::create_directory(testing::PathOf(blocked));  // a folder in the workbook's place
  desk.documents = "/dokumenty";
  // The single press 1 uses up both names: the blocked one fails, the empty one cancels. Press 0
  // then answers the second box.
  desk.presses = {1, 0};
  desk.names = {blocked, ""};
  Show();
  ASSERT_EQ(desk.errors.size(), 1u);
  // With position 0, rfind matches only at the very start, so the reason after the colon may vary.
  EXPECT_EQ(desk.errors[0].rfind("Nie udało się zapisać arkusza " + blocked + ": ", 0), 0u) << desk.errors[0];
  // The second proposal keeps the name derived from the report, not the "folder.xlsx" chosen
  // before.
  EXPECT_EQ(desk.proposals,
            (std::vector<std::string>{dir.File("wkz_zestawnica.xlsx"), std::string("/dokumenty") + kPathSeparator + "wkz_zestawnica.xlsx"}));
  // Cancelled, the box comes back as it was; the report then opens.
  EXPECT_EQ(desk.boxes[1], desk.boxes[0]);
  EXPECT_EQ(desk.buttons[1][1], "Zapisz &arkusz…");
  EXPECT_EQ(desk.opened, std::vector<std::string>{report + " | " + kReportNotOpened});
}

}  // namespace
}  // namespace zestawnica
