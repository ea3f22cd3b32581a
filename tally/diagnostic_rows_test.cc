#include "tally/diagnostic_rows.h"

#include <gtest/gtest.h>

#include "catalogue/read_catalogue.h"
#include "parcels/read_parcels.h"
#include "tally/tally.h"

namespace zestawnica {
namespace {

struct Expected {
  int64_t line_number;
  std::string point;
  int32_t attribute;
  std::string value;
  std::string_view reason;
  std::string record;
};

// The catalogue ticks ZNAK (field 2) and KOD (field 3); points A and B lie
// in a parcel. Each record's line is counted by the line ends of the file,
// on one thread and on two, whose second half starts in the middle of the
// records.
TEST(DiagnosticRowsTest, EachRecordAtItsLineWithItsReason) {
  const std::vector<std::string> lines = {
      "NR,,1", "ZNAK,,5", "KOD,,5", "**", "ZNAK,1,one", "KOD,7,seven", "****",
      "A,1,7",        // 8: counted
      "Z,1,7",        // 9: no parcel
      "\"A\",9,7",    // 10: ZNAK names no code
      "A,1",          // 11: no field for KOD
      "",             // 12: the empty point number
      "B,x,y,more",   // 13: both values bad, KOD's runs to the end
      "B,1,7",        // 14: counted
  };
  const std::vector<Expected> expected = {
      {9, "Z", DiagnosticLine::kNoParcel, "", kNoParcelReason, "Z,1,7"},
      {10, "A", 1, "9", kNotACodeReason, "\"A\",9,7"},
      {11, "A", 2, "", kMissingFieldReason, "A,1"},
      {12, "", DiagnosticLine::kNoParcel, "", kNoParcelReason, ""},
      {13, "B", 1, "x", kNotACodeReason, "B,x,y,more"},
      {13, "B", 2, "y,more", kNotACodeReason, "B,x,y,more"},
  };
  LoadedText parcel_lines;
  parcel_lines.LoadBytes("1-a\nx\n2\nA 0 0\nB 0 0\nx\n");
  Progress silent(nullptr);
  const Parcels parcels = ReadParcels(parcel_lines, silent);
  for (const std::string_view end : {"\n", "\r", "\r\n"}) {
    // A record's line is the same whether the file ends with a break.
    for (const bool last_break : {true, false}) {
      std::string bytes;
      for (size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i + 1 < lines.size() || last_break ? std::string(end) : "");
      LoadedText point_lines;
      point_lines.LoadBytes(bytes);
      Catalogue catalogue = ReadCatalogue(point_lines);
      catalogue.entry(1).ticked = catalogue.entry(2).ticked = true;
      for (const size_t two_threads_from : {size_t{1} << 20, size_t{1}}) {
        const TallyResult result = TallyPoints(point_lines, catalogue, parcels, silent, TallyOptions{two_threads_from});
        EXPECT_EQ(result.records, 7);
        const std::vector<DiagnosticRow> rows = ListDiagnostics(point_lines, catalogue, result);
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
          SCOPED_TRACE(::testing::Message() << "row " << i << ", line end " << static_cast<int>(end.back())
                                            << ", two threads from " << two_threads_from);
          EXPECT_EQ(rows[i].line_number, expected[i].line_number);
          EXPECT_EQ(rows[i].point, expected[i].point);
          EXPECT_EQ(rows[i].diagnostic.attribute, expected[i].attribute);
          EXPECT_EQ(rows[i].value, expected[i].value);
          EXPECT_EQ(ReasonOf(rows[i].diagnostic), expected[i].reason);
          EXPECT_EQ(rows[i].diagnostic.record, expected[i].record);
        }
      }
    }
  }
}

}  // namespace
}  // namespace zestawnica
