#include "stats/tally.h"

#include <gtest/gtest.h>

#include <random>

#include "input/read_catalogue.h"
#include "input/read_parcels.h"
#include "test_support.h"

namespace zestawnica {
namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Reads a parcels and a points file, ticks the entries at the positions
// given, and tallies, with the codes of none, some or all of the records
// found ahead (the first parameter: the memory allowed, in records of two
// ticked entries), on one thread or, from the smallest file on, two (the
// second); the report's lines are kept in report.
class TallyTest : public ::testing::TestWithParam<std::tuple<size_t, int32_t>> {
 protected:
  void Tally(const std::vector<std::string>& parcels, const std::vector<std::string>& points_file,
             const std::vector<int32_t>& ticked) {
    districts.Clear();
    points.Clear();
    data.ParcelLines.LoadBytes(Join(parcels));
    data.PointLines.LoadBytes(Join(points_file));
    ReadCatalogue(data);
    for (int32_t position : ticked) data.catalogue.entry(position).ticked = true;
    Progress silent(nullptr);
    ReadParcels(data.ParcelLines, districts, points, silent);
    ResetCounts(data.catalogue, districts.Count());
    const size_t record_size = sizeof(uint32_t) + 2 * sizeof(int32_t);
    std::atomic<bool> stop = false;
    const PointCodes ahead = PointCodes::Find(data, std::get<0>(GetParam()) * record_size, stop);
    ReportFile file;
    file.Open(dir.File("report.txt"));
    TallyPoints(data, points, districts.Count(), ahead, file, silent, std::get<1>(GetParam()));
    file.Close();
    report = testing::ReadWholeFile(dir.File("report.txt"));
  }

  // The counters of code in the dictionary of the entry at position.
  TaSL Counts(int32_t position, const std::string& code) {
    const TDane* dane = data.catalogue.entry(position).dictionary->Find(code);
    return dane != nullptr ? dane->Counts : TaSL{-1};
  }

  testing::TempDir dir;
  WorkingData data;
  DistrictIndex districts;
  PointMembership points;
  std::string report;
};

const std::vector<std::string> kTwoDistricts = {
    "1-a", "x", "2", "A 0 0", "B 0 0", "x",   // district 1: index 0
    "2-a", "x", "2", "B 0 0", "C 0 0", "x",   // district 2: index 1
    "1-b", "x", "1", "A 0 0", "x",            // A twice in district 1
};

const std::vector<std::string> kCatalogue = {
    "NR,,1", "ZNAK,,5", "KOD,,5", "OPIS,,0", "**",
    "ZNAK,1,one", "ZNAK,2,two", "ZNAK,a,letter", "KOD,7,seven", "****",
};

TEST_P(TallyTest, CountsPerDistrictAndCode) {
  Tally(kTwoDistricts, [] {
    auto lines = kCatalogue;
    for (const char* record : {"A,1,7,x", "B,1,7,x", "C,2,7,y", "A,\"2\",7,z", "\"B\",  1,7",
                               "A,A,7,free, text", "B,0,7"}) {
      lines.push_back(record);
    }
    return lines;
  }(), {1, 2});
  EXPECT_EQ(report, "");
  EXPECT_EQ(Counts(1, "         1"), (TaSL{3, 2}));  // B counts in both districts
  EXPECT_EQ(Counts(1, "         2"), (TaSL{1, 1}));  // quotes removed before splitting
  EXPECT_EQ(Counts(1, "         a"), (TaSL{1, 0}));  // letter case ignored
  EXPECT_EQ(Counts(1, "         0"), (TaSL{1, 1}));  // code 0 is always there
  EXPECT_EQ(Counts(2, "         7"), (TaSL{6, 4}));
  EXPECT_EQ(data.LineCursor, data.PointLines.Count());
}

TEST_P(TallyTest, DiagnosticLinesInRecordOrder) {
  auto lines = kCatalogue;
  for (const char* record : {" Z,1,7 ",         // no parcel: the raw line alone
                             "A,5,8,x",         // two bad values, in catalogue order
                             "A ,1,7",          // blank after the point number: no parcel
                             "",                // empty record: no parcel
                             "B,1 ,7",          // trailing blank: another value
                             "C,\"9\"",         // no field for KOD
                             "A,12345678901,7", // longer than 10 and no code
                             "B,1,7",
                             "C,5,7"}) {          // a bad value met again
    lines.push_back(record);
  }
  Tally(kTwoDistricts, lines, {1, 2});
  EXPECT_EQ(report,
            " Z,1,7 \r\n"
            "A,5,8,x b\xB3" "edna warto\x9C\xE6 ZNAK\r\n"
            "A,5,8,x b\xB3" "edna warto\x9C\xE6 KOD\r\n"
            "A ,1,7\r\n"
            "\r\n"
            "B,1 ,7 b\xB3" "edna warto\x9C\xE6 ZNAK\r\n"
            "C,\"9\" b\xB3" "edna warto\x9C\xE6 ZNAK\r\n"
            "C,\"9\" b\xB3" "edna warto\x9C\xE6 KOD\r\n"
            "A,12345678901,7 b\xB3" "edna warto\x9C\xE6 ZNAK\r\n"
            "C,5,7 b\xB3" "edna warto\x9C\xE6 ZNAK\r\n");
  EXPECT_EQ(Counts(1, "         1"), (TaSL{1, 1}));
  EXPECT_EQ(Counts(2, "         7"), (TaSL{3, 3}));
}

TEST_P(TallyTest, LastFieldTakesTheRestAndUntickedIsNotCounted) {
  Tally(kTwoDistricts, {"NR,,1", "ZNAK,,5", "KOD,,5", "**", "KOD,7,seven", "ZNAK,1,x", "****",
                        "A,1,7,8", "A,9,7"},
        {2});
  // The third field holds "7,8": not a code; ZNAK is not ticked, so 9 is no error.
  EXPECT_EQ(report, "A,1,7,8 b\xB3" "edna warto\x9C\xE6 KOD\r\n");
  EXPECT_TRUE(Counts(1, "         1").empty()) << "an unticked dictionary is not sized";
}

TEST_P(TallyTest, AnEarlyFieldIsReadAsFromTheWholeSplit) {
  auto lines = kCatalogue;
  for (const char* record : {"A,1,7,free, text,more", "B,a", "C"}) lines.push_back(record);
  Tally(kTwoDistricts, lines, {1});
  EXPECT_EQ(report, "C b\xB3" "edna warto\x9C\xE6 ZNAK\r\n");
  EXPECT_EQ(Counts(1, "         1"), (TaSL{1, 0}));
  EXPECT_EQ(Counts(1, "         a"), (TaSL{1, 1}));
}

TEST_P(TallyTest, NothingTickedListsTheRecordsInNoParcel) {
  auto lines = kCatalogue;
  for (const char* record : {"A,1,7", "Z,1,7", "B,5,5"}) lines.push_back(record);
  Tally(kTwoDistricts, lines, {});
  EXPECT_EQ(report, "Z,1,7\r\n");
}

TEST_P(TallyTest, TickedEntryWithoutDictionaryGivesALinePerKnownRecord) {
  Tally(kTwoDistricts, {"NR,,1", "ZNAK,,5", "**", "****", "A,1", "Q,1", "B,"}, {1});
  EXPECT_EQ(report,
            "A,1 b\xB3" "edna warto\x9C\xE6 ZNAK\r\n"
            "Q,1\r\n"
            "B, b\xB3" "edna warto\x9C\xE6 ZNAK\r\n");
}

TEST_P(TallyTest, NoDistrictsAndCursorPastTheEnd) {
  Tally({}, {"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "****", "A,1"}, {1});
  EXPECT_EQ(report, "A,1\r\n");
  EXPECT_TRUE(Counts(1, "         1").empty());

  Tally(kTwoDistricts, {"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "A,1"}, {1});  // no "****"
  EXPECT_EQ(report, "");
  EXPECT_EQ(data.LineCursor, data.PointLines.Count() + 1) << "left where it was";
}

// Keys only the collator settles: point numbers and codes with Polish
// letters, found in any letter case.
TEST_P(TallyTest, PolishLettersInPointsAndCodes) {
  Tally({"1-a", "x", "2", "\xA5" "1 0 0", "\x8C" "w 0 0", "x"},
        {"NR,,1", "ZNAK,,5", "**", "ZNAK,\x9F,zet", "ZNAK,\xB3,el", "****",
         "\xB9" "1,\x8F", "\x9C" "W,\xA3", "\xA5" "1,\xBF", "\xA5" "2,\x9F"},
        {1});
  EXPECT_EQ(report, "\xA5" "1,\xBF b\xB3" "edna warto\x9C\xE6 ZNAK\r\n" "\xA5" "2,\x9F\r\n");
  EXPECT_EQ(Counts(1, "         \x9F"), (TaSL{1}));
  EXPECT_EQ(Counts(1, "         \xB3"), (TaSL{1}));
}

// A search told to stop (the parcels reading failed) finds nothing ahead,
// and the tally reads every record itself.
TEST(PointCodesTest, StoppedSearchCoversNothing) {
  WorkingData data;
  data.PointLines.LoadBytes(Join({"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "****", "A,1", "B,1"}));
  ReadCatalogue(data);
  data.catalogue.entry(1).ticked = true;
  const std::atomic<bool> stopped = true;
  const PointCodes none = PointCodes::Find(data, 1000, stopped);
  for (int32_t line = 0; line < data.PointLines.Count(); ++line) EXPECT_FALSE(none.Covers(line));
  const std::atomic<bool> going = false;
  const PointCodes all = PointCodes::Find(data, 1000, going);
  EXPECT_TRUE(all.Covers(5));
  EXPECT_EQ(all.Number(5, data.PointLines.Line(5)), "A");
  EXPECT_FALSE(all.Covers(4)) << "before the cursor";
}

// Usual records are read by a shorter way than the others: random records
// must give the same point numbers and codes as when a leading tab (trimmed
// away) sends them the general way. Fields of one or two bytes, some empty,
// some long, some quoted, records from short to beyond the bytes the short
// way looks at; the last field ticked, which takes the rest, or not.
TEST(PointCodesTest, UsualRecordsReadAsAnyOther) {
  const std::vector<std::string> catalogue = {
      "NR,,1", "A,,5", "X,,1", "B,,5", "C,,5", "D,,5", "E,,5", "**",
      "A,1,a", "A,2,b", "A,12,c", "B,x,d", "B,1,e", "C,,f", "D,1,g", "D,a,h", "E,2,i", "****"};
  std::mt19937 random(2024);
  const std::string pieces[] = {"1", "2", "12", "x", "X", "a", "", " ", "1234567890", "\"", ",", ",,",
                                std::string(40, 'y'), "2 "};
  std::vector<std::string> records;
  for (int i = 0; i < 3000; ++i) {
    std::string record = std::to_string(random() % 100);
    while (record.size() < random() % 140) record += "," + pieces[random() % std::size(pieces)];
    records.push_back(record);
  }
  for (const std::vector<int32_t>& ticked : {std::vector<int32_t>{1, 3, 5}, std::vector<int32_t>{1, 3, 6}}) {
    auto find = [&](WorkingData& data, const std::string& lead) {
      std::vector<std::string> lines = catalogue;
      for (const std::string& record : records) lines.push_back(lead + record);
      data.PointLines.LoadBytes(Join(lines));
      ReadCatalogue(data);
      for (int32_t position : ticked) data.catalogue.entry(position).ticked = true;
      const std::atomic<bool> going = false;
      return PointCodes::Find(data, 1 << 20, going);
    };
    WorkingData usual_data, general_data;
    const PointCodes usual = find(usual_data, "");
    const PointCodes general = find(general_data, "\t");
    for (int32_t line = usual_data.LineCursor; line < usual_data.PointLines.Count(); ++line) {
      const std::string_view record = usual_data.PointLines.Line(line);
      // A record with quotes is found ahead only where they lie behind the
      // fields read: then its fields are the same without them.
      if (!usual.Covers(line) || !general.Covers(line)) continue;
      EXPECT_EQ(usual.Number(line, record), general.Number(line, general_data.PointLines.Line(line))) << record;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(usual.Codes(line)[i], general.Codes(line)[i]) << record << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(CodesFoundAheadOnOneOrTwoThreads, TallyTest,
                         ::testing::Combine(::testing::Values(0, 3, 1000),
                                            ::testing::Values(kParallelTallyRecords, 1)));

}  // namespace
}  // namespace zestawnica
