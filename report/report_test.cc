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
  EXPECT_EQ(NumberCell(0), "         0 |");
  EXPECT_EQ(NumberCell(-17), "       -17 |");
  EXPECT_EQ(NumberCell(INT32_MIN), "-2147483648 |");
  EXPECT_EQ(HeaderCell("razem"), "     razem |");
  EXPECT_EQ(HeaderCell("12345678901"), "12345678901 |");
  EXPECT_EQ(ReportPathIn("/opt/z"), "/opt/z/wkz_zestawnica.txt");
  EXPECT_EQ(ReportPathIn("/"), "/wkz_zestawnica.txt");
}

// Builds a catalogue and district index by hand and writes the tables.
class ReportTablesTest : public ::testing::Test {
 protected:
  // Adds a ticked entry whose codes have the given counters per district.
  void AddTicked(const std::string& name,
                 const std::vector<std::pair<std::string, DistrictList>>& codes, bool with_dictionary = true) {
    const int32_t position = data.catalogue.Append(name);
    AttributeEntry& entry = data.catalogue.entry(position);
    entry.enabled = entry.ticked = true;
    if (!with_dictionary) return;
    entry.dictionary = std::make_unique<CodeDictionary>();
    for (const auto& [key, counts] : codes) entry.dictionary->Add(key, CodeEntry{"d" + key, counts});
  }

  std::string Write() {
    ReportFile file;
    file.Open(dir.File("r.txt"));
    WriteReportTables(data.catalogue, districts, file);
    file.Close();
    return testing::ReadWholeFile(dir.File("r.txt"));
  }

  testing::TempDir dir;
  WorkingData data;
  DistrictIndex districts;
};

TEST_F(ReportTablesTest, BlocksInCatalogueOrderWithoutDistricts) {
  AddTicked("B", {{"         0", {}}});
  data.catalogue.Append("unticked");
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

TEST_F(ReportTablesTest, WideKeysWidenTheirOwnCells) {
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

}  // namespace
}  // namespace zestawnica
