#include "report/report_csv.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "text/cp1250.h"

namespace zestawnica {
namespace {

TEST(CsvFieldTest, QuotedOnlyWhenNeeded) {
  EXPECT_EQ(CsvField("kamien"), "kamien");
  EXPECT_EQ(CsvField(""), "");
  EXPECT_EQ(CsvField("a,b c"), "a,b c");
  EXPECT_EQ(CsvField("a;b"), "\"a;b\"");
  EXPECT_EQ(CsvField("12\" rura"), "\"12\"\" rura\"");
  EXPECT_EQ(CsvField("\"\""), "\"\"\"\"\"\"");
  EXPECT_EQ(CsvField("a\rb"), "\"a\rb\"");
  EXPECT_EQ(CsvField("a\nb"), "\"a\nb\"");
}

// A catalogue, districts and counts made by hand, written as the table.
class CsvReportTest : public ::testing::Test {
 protected:
  std::string Write(ReportEncoding encoding, bool byte_order_mark) {
    result.district_count = districts.Count();
    ReportFile file;
    file.Open(dir.File("r.csv"));
    file.set_encoding(encoding, byte_order_mark);
    WriteCsvReport(catalogue, districts, result, file);
    file.Close();
    return testing::ReadWholeFile(dir.File("r.csv"));
  }

  testing::TempDir dir;
  Catalogue catalogue;
  DistrictIndex districts;
  TallyResult result;
};

// Rows by entry in catalogue order, then district and code in key order,
// zero counts included; the padding blanks gone, fields quoted where they
// must be; an entry without a dictionary has no rows.
TEST_F(CsvReportTest, RowsInTheTextReportsOrder) {
  districts.Add("  12", 0);
  districts.Add("   3", 1);
  // Counts by code in the order added, then district.
  testing::AddTickedEntry(catalogue, result, "ZNAK;A", {{"         2", "rura \"12\""}, {"         1", "kamie\xF1"}},
                          {5, 0, 7, 8});
  catalogue.Append("NR");
  testing::AddTickedEntry(catalogue, result, "BEZ", {}, {}, false);
  testing::AddTickedEntry(catalogue, result, "Z", {{"         0", ""}}, {0, 4});
  const std::string expected =
      "atrybut;obr\xEA" "b;kod;opis;liczba\r\n"
      "\"ZNAK;A\";3;1;kamie\xF1;8\r\n"
      "\"ZNAK;A\";3;2;\"rura \"\"12\"\"\";0\r\n"
      "\"ZNAK;A\";12;1;kamie\xF1;7\r\n"
      "\"ZNAK;A\";12;2;\"rura \"\"12\"\"\";5\r\n"
      "Z;3;0;;4\r\n"
      "Z;12;0;;0\r\n";
  EXPECT_EQ(Write(ReportEncoding::kCp1250, true), expected) << "no mark in code page 1250";
  EXPECT_EQ(Write(ReportEncoding::kUtf8, true), "\xEF\xBB\xBF" + Cp1250ToUtf8(expected));
  EXPECT_EQ(Write(ReportEncoding::kUtf8, false), Cp1250ToUtf8(expected));
}

// A blank behind a key is part of it: "7" and "7 " stay two districts,
// "4" and "4 " two codes.
TEST_F(CsvReportTest, TrailingBlanksOfKeysStay) {
  districts.Add("   7", 0);
  districts.Add("  7 ", 1);
  testing::AddTickedEntry(catalogue, result, "Z", {{"         4", "a"}, {"        4 ", "b"}}, {1, 2, 3, 4});
  EXPECT_EQ(Write(ReportEncoding::kCp1250, false),
            "atrybut;obr\xEA" "b;kod;opis;liczba\r\n"
            "Z;7;4;a;1\r\nZ;7;4 ;b;3\r\nZ;7 ;4;a;2\r\nZ;7 ;4 ;b;4\r\n");
}

// A district's count past 2^31 - 1 (a points file past 4 GiB) is written
// whole.
TEST_F(CsvReportTest, CountsPastThirtyTwoBitsComeOutWhole) {
  districts.Add("   7", 0);
  testing::AddTickedEntry(catalogue, result, "Z", {{"         1", "a"}, {"         2", "b"}},
                          {2'147'483'648, 9'000'000'000});
  EXPECT_EQ(Write(ReportEncoding::kCp1250, false),
            "atrybut;obr\xEA" "b;kod;opis;liczba\r\nZ;7;1;a;2147483648\r\nZ;7;2;b;9000000000\r\n");
}

TEST_F(CsvReportTest, NothingTickedIsTheHeaderAlone) {
  EXPECT_EQ(Write(ReportEncoding::kUtf8, true), "\xEF\xBB\xBF" "atrybut;obręb;kod;opis;liczba\r\n");
}

}  // namespace
}  // namespace zestawnica
