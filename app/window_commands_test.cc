#include "app/window_commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/error_box.h"
#include "report/report.h"
#include "test_support.h"
#include "text/error.h"

namespace zestawnica {
namespace {

// Records what the commands ask of the window, in order; answers the
// report's name with answer.
class RecordingDesk : public CommandDesk {
 public:
  struct Box {
    std::string message;
    std::string reason;
  };

  void ShowErrorBox(const std::string& message, const std::string& reason) override {
    boxes.push_back({message, reason});
    events.push_back("box");
  }
  std::string AskReportName() override {
    events.push_back("ask");
    return answer;
  }
  void KeepFilesRead(const std::string& parcels, const std::string& points) override {
    kept.push_back(parcels + "|" + points);
  }
  void EndProgram() override { events.push_back("end"); }

  std::string answer;
  std::vector<Box> boxes;
  std::vector<std::string> events;
  std::vector<std::string> kept;
};

const std::string kParcels = testing::Fixture("overview/Dzialki.edz");
const std::string kPoints = testing::Fixture("overview/Punkty.acs");

// The commands over a window's data, front end and desk.
struct Window {
  // "Czytaj" over the fixture, then ZNAK ticked.
  void ReadAndTick() {
    commands.Run([&] { commands.Read(kParcels, kPoints); });
    ASSERT_TRUE(commands.reading_valid());
    data.catalogue.entry(data.catalogue.FindName("ZNAK")).ticked = true;
  }

  WorkingData data;
  testing::RecordingFrontEnd front_end;
  RecordingDesk desk;
  WindowCommands commands{data, front_end, desk};
};

class WindowCommandsTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::TempDir parcels_dir;
  Window window;
  WorkingData& data = window.data;
  testing::RecordingFrontEnd& front_end = window.front_end;
  RecordingDesk& desk = window.desk;
  WindowCommands& commands = window.commands;
};

TEST_F(WindowCommandsTest, ReadThenCountEndsTheProgram) {
  EXPECT_FALSE(commands.reading_valid());
  commands.Run([&] { commands.Read(kParcels, kPoints); });
  EXPECT_TRUE(commands.reading_valid());
  EXPECT_EQ(desk.kept, std::vector<std::string>{kParcels + "|" + kPoints});
  EXPECT_FALSE(commands.CanCount()) << "no row ticked";
  data.catalogue.entry(data.catalogue.FindName("ZNAK")).ticked = true;
  EXPECT_TRUE(commands.CanCount());

  commands.Run([&] { commands.CountAndEnd(testing::Utf8Of(dir.path()), testing::Utf8Of(parcels_dir.path())); });
  EXPECT_EQ(testing::ReadWholeFile(ReportPathIn(testing::Utf8Of(dir.path()))),
            testing::ReadWholeFile(testing::Fixture("overview/wkz_zestawnica.txt")));
  EXPECT_TRUE(desk.boxes.empty());
  EXPECT_EQ(desk.events, std::vector<std::string>{"end"});
  EXPECT_FALSE(commands.reading_valid());
  EXPECT_FALSE(commands.CanCount());
  EXPECT_TRUE(data.point_lines.Bytes().empty()) << "the run's data is freed";
}

// A failed "Czytaj" after a good one: the load error is the front end's to
// tell, the rows read before stay but may not be used, and the files are
// not remembered.
TEST_F(WindowCommandsTest, FailedReadInvalidatesTheEarlierReading) {
  window.ReadAndTick();
  commands.Run([&] { commands.Read(dir.File("no such.edz"), kPoints); });
  EXPECT_FALSE(commands.reading_valid());
  EXPECT_FALSE(commands.CanCount()) << "a row is still ticked";
  EXPECT_EQ(desk.kept.size(), 1u);
  EXPECT_TRUE(desk.boxes.empty());
  ASSERT_FALSE(front_end.messages.empty());
  EXPECT_EQ(front_end.messages.back().icon, FrontEnd::Icon::kError);

  commands.Run([&] { commands.Read(kParcels, kPoints); });
  EXPECT_TRUE(commands.reading_valid()) << "a later good reading counts again";
}

// Where the report cannot go (no folder takes a file, or its name is taken
// by a folder), the reason is told, then another name is asked for:
// answered, the report goes there and the program ends; cancelled, the
// window goes on waiting over its reading, the bar hidden.
TEST_F(WindowCommandsTest, ReportThatCannotGoWhereItGoesIsKeptElsewhere) {
  struct Case {
    const char* name;
    bool report_name_taken;  // else no folder can take the report
    bool answered;
  };
  for (const Case& c : {Case{"no folder", false, true}, Case{"no folder", false, false},
                        Case{"name taken", true, true}, Case{"name taken", true, false}}) {
    SCOPED_TRACE(std::string(c.name) + (c.answered ? ", answered" : ", cancelled"));
    Window fresh;  // each case over a reading of its own
    RecordingDesk& desk = fresh.desk;
    WindowCommands& commands = fresh.commands;
    testing::TempDir program;
    testing::TempDir elsewhere;
    fresh.ReadAndTick();
    desk.answer = c.answered ? elsewhere.File("raport.txt") : "";
    std::string program_dir = program.File("missing");
    if (c.report_name_taken) {
      program_dir = testing::Utf8Of(program.path());
      std::filesystem::create_directory(ReportPathIn(program_dir));
    }
    // "no folder": neither the program's folder nor the parcels' exists.
    commands.Run([&] {
      commands.CountAndEnd(program_dir, c.report_name_taken ? testing::Utf8Of(parcels_dir.path())
                                                            : parcels_dir.File("missing"));
    });

    ASSERT_EQ(desk.boxes.size(), 1u);
    EXPECT_FALSE(desk.boxes[0].reason.empty()) << "the system's reason is told";
    if (c.answered) {
      EXPECT_EQ(desk.events, (std::vector<std::string>{"box", "ask", "end"}));
      EXPECT_EQ(testing::ReadWholeFile(elsewhere.File("raport.txt")),
                testing::ReadWholeFile(testing::Fixture("overview/wkz_zestawnica.txt")));
      EXPECT_FALSE(commands.reading_valid());
    } else {
      EXPECT_EQ(desk.events, (std::vector<std::string>{"box", "ask"}));
      EXPECT_TRUE(commands.CanCount()) << "as after a failed command: counting may be tried again";
      EXPECT_FALSE(fresh.front_end.progress_shown);
    }
  }
}

// The name given elsewhere cannot be written either: the error reaches the
// error box, the bar goes and the program goes on.
TEST_F(WindowCommandsTest, ElsewhereFailingTooIsTold) {
  window.ReadAndTick();
  desk.answer = dir.File("missing") + "/raport.txt";
  commands.Run([&] { commands.CountAndEnd(dir.File("missing"), parcels_dir.File("missing")); });
  EXPECT_EQ(desk.events, (std::vector<std::string>{"box", "ask", "box"}));
  EXPECT_EQ(desk.boxes[1].message, InOutError(ENOENT).what());
  EXPECT_FALSE(front_end.progress_shown);
  EXPECT_TRUE(commands.CanCount());
}

// What an error that leaves a command puts in the box: its message and,
// under it, its reason or its place in a file.
TEST_F(WindowCommandsTest, ErrorsLeavingACommandAreBoxed) {
  Error placed("Błąd w pliku");
  placed.Place("Punkty.acs", 7);
  const InOutError missing(ENOENT);
  struct Case {
    std::function<void()> command;
    std::string message;
    std::string reason;
  };
  const Case cases[] = {
      {[&] { throw missing; }, missing.what(), missing.reason()},
      {[&] { throw placed; }, "Błąd w pliku", "Punkty.acs:7"},
      {[] { throw std::bad_alloc(); }, kOutOfMemoryText, ""},
      {[] { throw std::runtime_error("coś innego"); }, "coś innego", ""},
  };
  for (const Case& c : cases) {
    desk.boxes.clear();
    commands.Run(c.command);
    ASSERT_EQ(desk.boxes.size(), 1u) << c.message;
    EXPECT_EQ(desk.boxes[0].message, c.message);
    EXPECT_EQ(desk.boxes[0].reason, c.reason);
  }
  EXPECT_FALSE(missing.reason().empty());
}

}  // namespace
}  // namespace zestawnica
