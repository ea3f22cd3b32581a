#include "report/diagnostics_csv.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "text/cp1250.h"

namespace zestawnica {
namespace {

// A row of each reason; fields with ";" or quotes quoted; the file in
// UTF-8 with its byte-order mark, as the run writes it.
TEST(DiagnosticsCsvTest, OneRowPerDiagnosticLine) {
  Catalogue catalogue;
  catalogue.Append("NR");
  catalogue.Append("ZNAK;A");
  catalogue.Append("KOD");
  const std::string records[] = {"Z,1", "\"A\";\xB3,7", "A,1"};
  const std::vector<DiagnosticRow> rows = {
      {4, "Z", "", {records[0], DiagnosticLine::kNoParcel}},
      {7, "A", "\xB3", {records[1], 1}},
      {9, "A", "", {records[2], 2, DiagnosticLine::Fault::kMissingField}},
  };
  testing::TempDir dir;
  ReportFile file;
  file.set_encoding(ReportEncoding::kUtf8, true);
  file.Open(dir.File("list.csv"));
  WriteDiagnosticsCsv(catalogue, rows, file);
  file.Close();
  EXPECT_EQ(testing::ReadWholeFile(dir.File("list.csv")),
            "\xEF\xBB\xBF"
            "linia;punkt;atrybut;wartość;powód;rekord\r\n"
            "4;Z;;;punkt poza działkami;Z,1\r\n"
            "7;A;\"ZNAK;A\";ł;błędna wartość;\"\"\"A\"\";ł,7\"\r\n"
            "9;A;KOD;;brak pola;A,1\r\n");
}

}  // namespace
}  // namespace zestawnica
