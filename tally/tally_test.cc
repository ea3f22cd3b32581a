#include "tally/tally.h"

#include <gtest/gtest.h>

#include <random>

#include "catalogue/read_catalogue.h"
#include "parcels/read_parcels.h"
#include "report/report.h"

namespace zestawnica {
namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Reads a parcels and a points file, ticks the entries at the positions
// given, and tallies, on one thread or, from the smallest file on, two (the
// parameter); the diagnostic lines, as the report writes them, are kept in
// report.
class TallyTest : public ::testing::TestWithParam<size_t> {
 protected:
  void Tally(const std::vector<std::string>& parcels, const std::vector<std::string>& points_file,
             const std::vector<int32_t>& ticked) {
    Tally(parcels, Join(points_file), ticked);
  }
  // Tally for the points file of points_bytes.
  void Tally(const std::vector<std::string>& parcels, const std::string& points_bytes,
             const std::vector<int32_t>& ticked) {
    parcel_lines.LoadBytes(Join(parcels));
    point_lines.LoadBytes(points_bytes);
    catalogue = ReadCatalogue(point_lines);
    for (int32_t position : ticked) catalogue.entry(position).ticked = true;
    Progress silent(nullptr);
    const Parcels read = ReadParcels(parcel_lines, silent);
    result = TallyPoints(point_lines, catalogue, read, silent, TallyOptions{GetParam()});
    report.clear();
    for (const DiagnosticLine& line : result.diagnostics) {
      report += std::string(line.record);
      if (line.attribute != DiagnosticLine::kNoParcel) {
        report += std::string(kBadValue) + catalogue.entry(line.attribute).name;
      }
      report += "\r\n";
    }
  }

  // The counts of code in the dictionary of the entry at position, one per
  // district; none for an entry that is not ticked, -1 for no such code.
  using Counted = std::vector<int64_t>;
  Counted Counts(int32_t position, const std::string& code) {
    const int32_t number = catalogue.entry(position).dictionary->Number(code);
    if (number < 0) return Counted{-1};
    Counted counts;
    for (size_t ticked = 0; ticked < result.attributes.size(); ++ticked) {
      if (result.attributes[ticked].attribute != position) continue;
      for (int32_t district = 0; district < result.district_count; ++district) {
        counts.push_back(result.Count(ticked, number, district));
      }
    }
    return counts;
  }

  LoadedText parcel_lines;
  LoadedText point_lines;
  Catalogue catalogue;
  TallyResult result;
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
  EXPECT_EQ(Counts(1, "         1"), (Counted{3, 2}));  // B counts in both districts
  EXPECT_EQ(Counts(1, "         2"), (Counted{1, 1}));  // quotes removed before splitting
  EXPECT_EQ(Counts(1, "         a"), (Counted{1, 0}));  // letter case ignored
  EXPECT_EQ(Counts(1, "         0"), (Counted{1, 1}));  // code 0 is always there
  EXPECT_EQ(Counts(2, "         7"), (Counted{6, 4}));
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
  EXPECT_EQ(Counts(1, "         1"), (Counted{1, 1}));
  EXPECT_EQ(Counts(2, "         7"), (Counted{3, 3}));
}

TEST_P(TallyTest, LastFieldTakesTheRestAndUntickedIsNotCounted) {
  Tally(kTwoDistricts, {"NR,,1", "ZNAK,,5", "KOD,,5", "**", "KOD,7,seven", "ZNAK,1,x", "****",
                        "A,1,7,8", "A,9,7"},
        {2});
  // The third field holds "7,8": not a code; ZNAK is not ticked, so 9 is no error.
  EXPECT_EQ(report, "A,1,7,8 b\xB3" "edna warto\x9C\xE6 KOD\r\n");
  EXPECT_TRUE(Counts(1, "         1").empty()) << "an unticked attribute is not counted";
}

TEST_P(TallyTest, AnEarlyFieldIsReadAsFromTheWholeSplit) {
  auto lines = kCatalogue;
  for (const char* record : {"A,1,7,free, text,more", "B,a", "C"}) lines.push_back(record);
  Tally(kTwoDistricts, lines, {1});
  EXPECT_EQ(report, "C b\xB3" "edna warto\x9C\xE6 ZNAK\r\n");
  EXPECT_EQ(Counts(1, "         1"), (Counted{1, 0}));
  EXPECT_EQ(Counts(1, "         a"), (Counted{1, 1}));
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

TEST_P(TallyTest, NoDistrictsOrNoRecords) {
  Tally({}, {"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "****", "A,1"}, {1});
  EXPECT_EQ(report, "A,1\r\n");
  EXPECT_TRUE(Counts(1, "         1").empty());

  Tally(kTwoDistricts, {"NR,,1", "ZNAK,,5", "**", "ZNAK,1,a", "A,1"}, {1});  // no "****"
  EXPECT_EQ(report, "");
  EXPECT_EQ(Counts(1, "         1"), (Counted{0, 0}));
}

// Keys only the collator settles: point numbers and codes with Polish
// letters, found in any letter case.
TEST_P(TallyTest, PolishLettersInPointsAndCodes) {
  Tally({"1-a", "x", "2", "\xA5" "1 0 0", "\x8C" "w 0 0", "x"},
        {"NR,,1", "ZNAK,,5", "**", "ZNAK,\x9F,zet", "ZNAK,\xB3,el", "****",
         "\xB9" "1,\x8F", "\x9C" "W,\xA3", "\xA5" "1,\xBF", "\xA5" "2,\x9F"},
        {1});
  EXPECT_EQ(report, "\xA5" "1,\xBF b\xB3" "edna warto\x9C\xE6 ZNAK\r\n" "\xA5" "2,\x9F\r\n");
  EXPECT_EQ(Counts(1, "         \x9F"), (Counted{1}));
  EXPECT_EQ(Counts(1, "         \xB3"), (Counted{1}));
}

// Usual records are read by a shorter way than the others: random records
// must count and be reported as when a leading tab (trimmed away) sends
// them the general way. Fields of one or two bytes, some empty, some long,
// some quoted, records from short to beyond the bytes the short way looks
// at; the last field ticked, which takes the rest, or not.
TEST_P(TallyTest, UsualRecordsReadAsAnyOther) {
  const std::vector<std::string> catalogue = {
      "NR,,1", "A,,5", "X,,1", "B,,5", "C,,5", "D,,5", "E,,5", "**",
      "A,1,a", "A,2,b", "A,12,c", "B,x,d", "B,1,e", "C,,f", "D,1,g", "D,a,h", "E,2,i", "****"};
  std::vector<std::string> parcels = {"1-1", "x", "100"};
  for (int point = 0; point < 100; ++point) parcels.push_back(std::to_string(point) + " 0 0");
  parcels.push_back("x");
  std::mt19937 random(2024);
  const std::string pieces[] = {"1", "2", "12", "x", "X", "a", "", " ", "1234567890", "\"", ",", ",,",
                                std::string(40, 'y'), "2 "};
  std::vector<std::string> records;
  for (int i = 0; i < 3000; ++i) {
    std::string record = std::to_string(random() % 110);
    while (record.size() < random() % 140) record += "," + pieces[random() % std::size(pieces)];
    records.push_back(record);
  }
  for (const std::vector<int32_t>& ticked : {std::vector<int32_t>{1, 3, 5}, std::vector<int32_t>{1, 3, 6}}) {
    // The report, its lines without their leading tab, and every counter.
    auto outcome = [&](const std::string& lead) {
      std::vector<std::string> lines = catalogue;
      for (const std::string& record : records) lines.push_back(lead + record);
      Tally(parcels, lines, ticked);
      std::string text;
      for (size_t at = 0; at < report.size();) {
        const size_t end = std::min(report.find('\n', at), report.size() - 1) + 1;
        const size_t start = at + (report.compare(at, lead.size(), lead) == 0 ? lead.size() : 0);
        text += report.substr(start, end - start);
        at = end;
      }
      for (const AttributeCounts& attribute : result.attributes) {
        text += std::to_string(attribute.attribute) + ":";
        for (const int64_t count : attribute.counts) text += " " + std::to_string(count);
        text += "\n";
      }
      return text;
    };
    EXPECT_EQ(outcome(""), outcome("\t"));
  }
}

// A NUL byte ends the points file's text wherever it lies among the
// records: in either half, at a record's start or inside it, or where the
// second half starts. What is counted and reported is as for the text
// before it.
TEST_P(TallyTest, ANulEndsTheRecordsWhereverItLies) {
  std::string bytes = Join(kCatalogue);
  const size_t records_at = bytes.size();
  for (int record = 0; record < 400; ++record) {
    bytes += std::string(1, "ABCZ"[record % 4]) + "," + std::to_string(record % 3) + ",7\r\n";
  }
  std::vector<size_t> places = {records_at, records_at + 2, bytes.size() - 1};
  for (size_t place = records_at + 50; place < bytes.size(); place += bytes.size() / 9) places.push_back(place);
  // The line starts around the middle of the records, where the second half
  // starts.
  const size_t middle = records_at + (bytes.size() + 1 - records_at) / 2;
  for (size_t place = bytes.rfind('\n', middle - 40); place < middle + 40; place = bytes.find('\n', place + 1)) {
    places.push_back(place + 1);
  }
  // The report and the counts of ZNAK.
  auto outcome = [&](const std::string& points_bytes) {
    Tally(kTwoDistricts, points_bytes, {1, 2});
    std::string text = report;
    for (const char* code : {"         0", "         1", "         2"}) {
      for (const int64_t count : Counts(1, code)) text += " " + std::to_string(count);
    }
    return text;
  };
  for (const size_t place : places) {
    const std::string cut = bytes.substr(0, place);
    EXPECT_EQ(outcome(cut + '\0' + bytes.substr(place)), outcome(cut)) << place;
  }
}

// A bar shows only positions within its range, so the range is set
// before the first position: here the records start far behind the
// range a fresh bar has.
TEST_P(TallyTest, EveryPositionLiesWithinTheRangeSetBeforeIt) {
  class RangeCheckingBar : public ProgressBar {
   public:
    void ShowProgress() override {}
    void HideProgress() override {}
    void SetProgressMinimum(int32_t minimum) override { minimum_ = minimum; }
    void SetProgressMaximum(int32_t maximum) override { maximum_ = maximum; }
    void SetProgressPosition(int32_t position) override {
      ++positions;
      EXPECT_GE(position, minimum_);
      EXPECT_LE(position, maximum_);
    }
    int positions = 0;

   private:
    int32_t minimum_ = 0;
    int32_t maximum_ = 100;
  } bar;
  auto lines = kCatalogue;
  lines.insert(lines.begin() + 4, 40, "OPIS,,0");
  for (int record = 0; record < 300; ++record) lines.push_back("A,1,7");
  Tally(kTwoDistricts, lines, {1});
  Progress progress(&bar);
  TallyPoints(point_lines, catalogue, ReadParcels(parcel_lines, progress), progress, TallyOptions{GetParam()});
  EXPECT_GT(bar.positions, 1);
}

INSTANTIATE_TEST_SUITE_P(OneOrTwoThreads, TallyTest, ::testing::Values(TallyOptions().two_threads_from, 1));

}  // namespace
}  // namespace zestawnica
