#include "app/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "report/report.h"
#include "test_support.h"

namespace zestawnica {
namespace {

namespace fs = std::filesystem;

// Reads a fixture's two files, ticks ZNAK and runs the statistics into a
// fresh folder.
class CommandsTest : public ::testing::Test {
 protected:
  bool Read(const std::string& fixture) {
    return ReadFiles(data, front_end, testing::Fixture(fixture + "/Dzialki.edz"),
                     testing::Fixture(fixture + "/Punkty.acs"));
  }

  void TickByName(const std::string& name) {
    data.catalogue.entry(data.catalogue.FindName(name)).ticked = true;
  }

  ReportTarget Target() const { return ReportTarget{ReportPathIn(testing::Utf8Of(dir.path())), -1, "wkz_zestawnica.txt"}; }

  std::string Report() const { return testing::ReadWholeFile(ReportPathIn(testing::Utf8Of(dir.path()))); }

  testing::TempDir dir;
  WorkingData data;
  testing::RecordingFrontEnd front_end;
};

TEST_F(CommandsTest, WorkedExamplesByteForByte) {
  for (const std::string fixture : {"overview", "report_example"}) {
    testing::RecordingFrontEnd fresh;
    front_end = fresh;
    ASSERT_TRUE(Read(fixture));
    EXPECT_EQ(front_end.shown_rows, std::vector<int32_t>{2});
    TickByName("ZNAK");
    const StatisticsResult result = RunStatistics(data, front_end, Target());
    EXPECT_EQ(Report(), testing::ReadWholeFile(testing::Fixture(fixture + "/wkz_zestawnica.txt")))
        << fixture;
    EXPECT_EQ(result.report_path, Target().path);
    EXPECT_EQ(result.shown_name, "wkz_zestawnica.txt");
    EXPECT_EQ(result.diagnostic_lines, fixture == "overview" ? 0u : 2u);
    EXPECT_FALSE(data.point_lines.Bytes().empty()) << "the front end releases the data";
    ASSERT_EQ(front_end.messages.size(), 1u);
    EXPECT_EQ(front_end.messages[0].text, "Wynik zapisałem do pliku wkz_zestawnica.txt");
    EXPECT_EQ(front_end.messages[0].icon, FrontEnd::Icon::kInformation);
  }
}

TEST_F(CommandsTest, ProgressFollowsBothFiles) {
  ASSERT_TRUE(Read("report_example"));
  // Reading shows the bytes of the parcels file (the points file loads
  // beside it), then hides the bar.
  const int32_t parcels_size =
      static_cast<int32_t>(testing::ReadWholeFile(testing::Fixture("report_example/Dzialki.edz")).size());
  EXPECT_EQ(front_end.progress_maximum, parcels_size);
  ASSERT_FALSE(front_end.positions.empty());
  EXPECT_EQ(front_end.positions.back(), parcels_size);
  EXPECT_FALSE(front_end.progress_shown);
  front_end.positions.clear();

  TickByName("ZNAK");
  RunStatistics(data, front_end, Target());
  EXPECT_TRUE(front_end.progress_shown);
  // The run shows both passes as one range that the bar only moves
  // forward on: the parcels' records at bytes 0 and 30 in the parcels'
  // share of it, then from the first point record, at the points' first
  // byte, to the last one, "2,2" with its break, the points' share.
  EXPECT_EQ(front_end.progress_minimum, 0);
  EXPECT_EQ(front_end.progress_maximum, 1000);
  const std::string points = testing::ReadWholeFile(testing::Fixture("report_example/Punkty.acs"));
  const double both = parcels_size + static_cast<double>(points.size());
  const int32_t parcels_share = static_cast<int32_t>(parcels_size * 1000 / both);
  const auto in_parcels = [&](size_t byte) {
    return static_cast<int32_t>(static_cast<double>(byte) / parcels_size * parcels_share);
  };
  const auto in_points = [&](size_t byte) {
    return parcels_share + static_cast<int32_t>(static_cast<double>(byte) / static_cast<double>(points.size()) *
                                                (1000 - parcels_share));
  };
  ASSERT_GE(front_end.positions.size(), 4u);
  EXPECT_EQ(front_end.positions[0], 0);
  EXPECT_EQ(front_end.positions[1], in_parcels(30));
  EXPECT_EQ(front_end.positions[2], in_points(points.find("****\r\n") + 6));
  EXPECT_EQ(front_end.positions.back(), in_points(points.size() - 5));
  EXPECT_TRUE(std::is_sorted(front_end.positions.begin(), front_end.positions.end()));
}

TEST_F(CommandsTest, LoadFailureNamesTheFileAndStopsThere) {
  const std::string missing = dir.File("no such.edz");
  EXPECT_FALSE(ReadFiles(data, front_end, missing, testing::Fixture("overview/Punkty.acs")));
  ASSERT_EQ(front_end.messages.size(), 1u);
  EXPECT_EQ(front_end.messages[0].text, "Błąd przy otwarciu pliku ! \r\n" + missing);
  EXPECT_EQ(front_end.messages[0].icon, FrontEnd::Icon::kError);
  EXPECT_TRUE(data.point_lines.Bytes().empty()) << "nothing of the points file is kept";
  EXPECT_TRUE(front_end.shown_rows.empty());

  // Both missing: the parcels file, read first, is the one told.
  front_end.messages.clear();
  EXPECT_FALSE(ReadFiles(data, front_end, missing, dir.File("no such.acs")));
  ASSERT_EQ(front_end.messages.size(), 1u);
  EXPECT_EQ(front_end.messages[0].text, "Błąd przy otwarciu pliku ! \r\n" + missing);

  front_end.messages.clear();
  EXPECT_FALSE(ReadFiles(data, front_end, testing::Fixture("overview/Dzialki.edz"), dir.File("no such.acs")));
  ASSERT_EQ(front_end.messages.size(), 1u);
  EXPECT_EQ(front_end.messages[0].text, "Błąd przy otwarciu pliku ! \r\n" + dir.File("no such.acs"));
  EXPECT_TRUE(front_end.shown_rows.empty());
}

// A parcels file given as the points file has no "**" line: it is refused
// before any row is listed, and nothing stays loaded.
TEST_F(CommandsTest, FileWithoutCatalogueEndIsNoPointsFile) {
  const std::string parcels = testing::Fixture("overview/Dzialki.edz");
  EXPECT_FALSE(ReadFiles(data, front_end, parcels, parcels));
  ASSERT_EQ(front_end.messages.size(), 1u);
  EXPECT_EQ(front_end.messages[0].text, LoadFailureText(parcels));
  EXPECT_EQ(front_end.messages[0].icon, FrontEnd::Icon::kError);
  EXPECT_TRUE(front_end.shown_rows.empty());
  EXPECT_TRUE(data.parcel_lines.Bytes().empty());
  EXPECT_TRUE(data.point_lines.Bytes().empty());
}

// "Czytaj" loads both files, the points file on a second thread that has
// ended by the time another program overwrites the points file and cuts
// the parcels file short; "Statystyka" then counts the files as they were
// loaded, and the writer is not held at all.
TEST_F(CommandsTest, FilesChangedAfterReadingAreCountedAsLoaded) {
  const std::string parcels = dir.File("Dzialki.edz");
  const std::string points = dir.File("Punkty.acs");
  testing::WriteWholeFile(parcels, testing::ReadWholeFile(testing::Fixture("report_example/Dzialki.edz")));
  testing::WriteWholeFile(points, testing::ReadWholeFile(testing::Fixture("report_example/Punkty.acs")));
  ASSERT_TRUE(ReadFiles(data, front_end, parcels, points));
  TickByName("ZNAK");

  ASSERT_TRUE(testing::RewriteInputsElsewhere(points, parcels)) << "the writer was held or failed";

  RunStatistics(data, front_end, Target());
  EXPECT_EQ(Report(), testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
  EXPECT_EQ(testing::ReadWholeFile(points), "garbage\r\n");
  EXPECT_EQ(testing::ReadWholeFile(parcels), "");
}

TEST_F(CommandsTest, FailedRunKeepsTheEarlierReportAndCanBeRepeated) {
  ASSERT_TRUE(Read("report_example"));
  TickByName("ZNAK");
  testing::WriteWholeFile(ReportPathIn(testing::Utf8Of(dir.path())), "earlier");

  // The report cannot be written where a folder stands in its way.
  const ReportTarget blocked{dir.File("folder/wkz_zestawnica.txt"), -1, "wkz_zestawnica.txt"};
  testing::WriteWholeFile(dir.File("folder"), "a file, not a folder");
  EXPECT_THROW(RunStatistics(data, front_end, blocked), InOutError);
  EXPECT_TRUE(front_end.messages.empty()) << "no report announced";

  // A second run counts everything again.
  RunStatistics(data, front_end, Target());
  EXPECT_EQ(Report(), testing::ReadWholeFile(testing::Fixture("report_example/wkz_zestawnica.txt")));
}

TEST_F(CommandsTest, ParcelsErrorLeavesEverythingAsItWas) {
  testing::WriteWholeFile(dir.File("Dzialki.edz"), "12-1\r\nx\r\n3a\r\n");
  ASSERT_TRUE(ReadFiles(data, front_end, dir.File("Dzialki.edz"),
                        testing::Fixture("report_example/Punkty.acs")));
  TickByName("ZNAK");
  testing::WriteWholeFile(ReportPathIn(testing::Utf8Of(dir.path())), "earlier");
  try {
    RunStatistics(data, front_end, Target());
    FAIL();
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "'3a' is not a valid integer value");
    EXPECT_EQ(error.place(), dir.File("Dzialki.edz") + ":3");
  }
  EXPECT_EQ(Report(), "earlier");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST_F(CommandsTest, NoTickedRowWritesOnlyTheUnplacedRecords) {
  ASSERT_TRUE(Read("report_example"));
  RunStatistics(data, front_end, Target());
  EXPECT_EQ(Report(), "999,1\r\n");
}

}  // namespace
}  // namespace zestawnica
