#include "report/report.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zestawnica {
namespace {

TEST(ReportCellsTest, WidthsAndNeverCutting) {
  EXPECT_EQ(TextCell("12"), "|    12 |");
  EXPECT_EQ(TextCell("gmina"), "| gmina |");
  EXPECT_EQ(TextCell("123456"), "| 123456 |");
  EXPECT_EQ(TextCell(""), "|       |");
  EXPECT_EQ(HeaderCell("razem"), "     razem |");
  EXPECT_EQ(HeaderCell("12345678901"), "12345678901 |");
}

TEST(ReportPathTest, JoinedAsTheSystemJoinsPaths) {
  const std::pair<std::string, std::string> cases[] = {
#ifdef _WIN32
      {"C:\\Dane", "C:\\Dane\\wkz_zestawnica.txt"},
      {"C:\\", "C:\\wkz_zestawnica.txt"},
      {"C:/Dane/", "C:/Dane/wkz_zestawnica.txt"},
      {"\\\\serwer\\udział", "\\\\serwer\\udział\\wkz_zestawnica.txt"},
#else
      {"/opt/z", "/opt/z/wkz_zestawnica.txt"},
      {"/", "/wkz_zestawnica.txt"},
#endif
      {"", "wkz_zestawnica.txt"},
  };
  for (const auto& [directory, path] : cases) EXPECT_EQ(ReportPathIn(directory), path) << directory;
}

// A number keeps today's field of 10 bytes while it fits there, and only
// a longer one widens its cell, by its own length.
TEST(ReportCellsTest, NumberCellsWidenOnlyForLongerNumbers) {
  const struct {
    int64_t value;
    const char* cell;
  } cases[] = {
      {0, "         0 |"},
      {-17, "       -17 |"},
      {INT32_MAX, "2147483647 |"},
      {2'209'000'000, "2209000000 |"},
      {9'999'999'999, "9999999999 |"},
      {-999'999'999, "-999999999 |"},
      {INT32_MIN, "-2147483648 |"},
      {10'000'000'000, "10000000000 |"},
      {INT64_MAX, "9223372036854775807 |"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberCell(c.value), c.cell) << c.value;
}

// Builds a catalogue, a district index and a tally result by hand and
// writes the report.
class ReportTest : public ::testing::Test {
 protected:
  // Adds a ticked entry whose codes, described "d" and the code, have the
  // given counts per district.
  void AddTicked(const std::string& name, const std::vector<std::pair<std::string, std::vector<int64_t>>>& codes,
                 bool with_dictionary = true) {
    std::vector<std::pair<std::string, std::string>> described;
    std::vector<int64_t> counts;
    for (const auto& [key, per_district] : codes) {
      described.emplace_back(key, "d" + key);
      counts.insert(counts.end(), per_district.begin(), per_district.end());
    }
    testing::AddTickedEntry(catalogue, result, name, described, std::move(counts), with_dictionary);
  }

  std::string Write() {
    result.district_count = districts.Count();
    ReportFile file;
    file.Open(dir.File("r.txt"));
    WriteReport(catalogue, districts, result, file);
    file.Close();
    return testing::ReadWholeFile(dir.File("r.txt"));
  }

  testing::TempDir dir;
  Catalogue catalogue;
  DistrictIndex districts;
  TallyResult result;
};

TEST_F(ReportTest, BlocksInCatalogueOrderWithoutDistricts) {
  AddTicked("B", {{"         0", {}}});
  catalogue.Append("unticked");
  AddTicked("A\xB3", {}, false);
  EXPECT_EQ(Write(),
            "\r\nB\r\n         0,d         0\r\n\r\n\r\n"
            "| obreb |         0 |     razem |\r\n"
            "+-------+-----------+-----------+\r\n"
            "+=======+===========+===========+\r\n"
            "| gmina |         0 |         0 |\r\n"
            "\r\nA\xB3\r\n\r\n\r\n"  // no dictionary: no legend, "razem" only
            "| obreb |     razem |\r\n"
            "+-------+-----------+\r\n"
            "+=======+===========+\r\n"
            "| gmina |         0 |\r\n");
}

// Codes in key order, each with its own counts (found by its number in
// the dictionary, the order of adding), districts in key order.
TEST_F(ReportTest, WideKeysWidenTheirOwnCells) {
  districts.Add("123456", 0);
  districts.Add("   7", 1);
  AddTicked("Z", {{"a|b_______long", {1, 2}}, {"         5", {3, 4}}});
  EXPECT_EQ(Write(),
            "\r\nZ\r\n         5,d         5\r\na|b_______long,da|b_______long\r\n\r\n\r\n"
            "| obreb |         5 |a|b_______long |     razem |\r\n"
            "+-------+-----------+-+-------------+-----------+\r\n"
            "|     7 |         4 |         2 |         6 |\r\n"
            "| 123456 |         3 |         1 |         4 |\r\n"
            "+=======+===========+=+=============+===========+\r\n"
            "| gmina |         7 |         3 |        10 |\r\n");
}

// Counts and sums past 2^31 - 1 come out whole, never wrapped; a number
// wider than its field shifts the cells behind it in its own row only.
TEST_F(ReportTest, CountsAndSumsPastThirtyTwoBits) {
  districts.Add("   1", 0);
  districts.Add("   2", 1);
  AddTicked("Z", {{"         0", {0, 3'000'000'000}}, {"         1", {INT32_MAX, 9'000'000'000}}});
  EXPECT_EQ(Write(),
            "\r\nZ\r\n         0,d         0\r\n         1,d         1\r\n\r\n\r\n"
            "| obreb |         0 |         1 |     razem |\r\n"
            "+-------+-----------+-----------+-----------+\r\n"
            "|     1 |         0 |2147483647 |2147483647 |\r\n"
            "|     2 |3000000000 |9000000000 |12000000000 |\r\n"
            "+=======+===========+===========+===========+\r\n"
            "| gmina |3000000000 |11147483647 |14147483647 |\r\n");
}

// The records that could not be counted come first, in the result's order:
// a record in no parcel alone, a bad value with its attribute's name.
TEST_F(ReportTest, DiagnosticLinesBeforeTheTables) {
  const std::string text = "A,1,x\nZ,2 ,y\n";
  const std::string_view points = text;
  AddTicked("NR", {});
  AddTicked("ZNAK", {{"         1", {}}});
  result.diagnostics = {{points.substr(0, 5), 1}, {points.substr(6, 6), DiagnosticLine::kNoParcel},
                        {points.substr(0, 5), 0}};
  const std::string report = Write();
  EXPECT_EQ(report.substr(0, report.find("\r\nNR\r\n")),
            "A,1,x b\xB3" "edna warto\x9C\xE6 ZNAK\r\n"
            "Z,2 ,y\r\n"
            "A,1,x b\xB3" "edna warto\x9C\xE6 NR\r\n");
}

}  // namespace
}  // namespace zestawnica
