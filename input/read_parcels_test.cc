/*
 * Checks ReadParcels on small files built in memory: district numbering, point lists, progress
 * positions and the errors for broken records. Read joins the lines into bytes, loads them into a
 * LineStore and runs the reader; the tests then look at the two stores in Parcels. The inputs stay
 * far below kParallelParcelLines, so they take the one-thread path.
 */
#include "input/read_parcels.h"

#include <gtest/gtest.h>

#include "funkcje/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

struct Parcels {
  DistrictIndex districts;
  PointMembership points;
};

// Reads the parcels file made of lines.
void Read(Parcels& parcels, const std::vector<std::string>& lines, Progress* progress = nullptr) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  LineStore store;
  store.LoadBytes(bytes);
  Progress silent(nullptr);
  ReadParcels(store, parcels.districts, parcels.points, progress ? *progress : silent);
}

std::string DistrictsInOrder(const Parcels& parcels) {
  std::string text;
  // The listing goes by key while the index tells the order of first appearance, so one string
  // checks both.
  parcels.districts.ForEachInOrder(
      [&](std::string_view key, int32_t index) { text += "[" + std::string(key) + "]=" + std::to_string(index) + " "; });
  return text;
}

TEST(ReadParcelsTest, DistrictsAndMembership) {
  Parcels parcels;
  testing::RecordingFrontEnd bar;
  Progress progress(&bar);
  Read(parcels,
       {"12-45/3", "any", "3", "71 5.0 7.0", "72 6.0 7.0", " 73 6 8 ", "any",
        " 3 - 1", "", "\t2 ", "73 1 1", "74", "",           // blanks before "-" stay; no blank: ""
        "12345-2", "x", "1", "71 0 0", "x",                  // 4 or more characters: whole
        "no dash", "x", "0", "x",                            // no "-": 4 blanks
        "-5", "x", "-3", "x",                                // begins with "-"; negative count
        "12-46", "x", "$2", "72 x", "72 y"},                 // last record without its last line
       &progress);
  // "no dash" and "-5" both give an empty district number, so they share the key of four blanks
  // and index 3.
  EXPECT_EQ(DistrictsInOrder(parcels), "[    ]=3 [  12]=0 [  3 ]=1 [12345]=2 ");
  // "74" holds no blank and so counts as the point "". "$2" is read as a count of 2, which names
  // 72 twice more in district 0, yet its list holds 0 once.
  const std::vector<std::pair<std::string, TaSL>> membership = {
      {"71", {0, 2}}, {"72", {0}}, {"73", {0, 1}}, {"", {1}},
  };
  EXPECT_EQ(parcels.points.Count(), 4);
  for (const auto& [point, districts] : membership) {
    ASSERT_NE(parcels.points.Find(point), nullptr) << point;
    EXPECT_EQ(*parcels.points.Find(point), districts) << point;
  }
  // A record takes 4 lines plus its points, a count of -3 adding none: 0+4+3=7, 7+4+2=13,
  // 13+4+1=18, then 22 and 26.
  EXPECT_EQ(bar.positions, (std::vector<int32_t>{0, 7, 13, 18, 22, 26}));
}

TEST(ReadParcelsTest, DistrictListsAscendEachOnce) {
  Parcels parcels;
  std::vector<std::string> lines;
  // 300 districts, each a parcel bounded by point P; then district 5 again.
  for (int d = 0; d < 300; ++d) {
    for (const std::string& line : {std::to_string(1000 + d) + "-1", std::string("x"),
                                    std::string("1"), std::string("P 0 0"), std::string("x")}) {
      lines.push_back(line);
    }
  }
  // 1005 and 1002 already have indexes 5 and 2. P must not get 5 a second time, and Q meets 5
  // before 2, so 2 has to be inserted in front.
  for (const char* line : {"1005-2", "x", "2", "P 1", "Q 1", "x", "1002-2", "x", "1", "Q 2", "x"}) {
    lines.push_back(line);
  }
  Read(parcels, lines);
  EXPECT_EQ(parcels.districts.Count(), 300);
  const TaSL* p = parcels.points.Find("P");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->size(), 300u);
  for (int d = 0; d < 300; ++d) EXPECT_EQ((*p)[d], d);
  EXPECT_EQ(*parcels.points.Find("Q"), (TaSL{2, 5}));
}

TEST(ReadParcelsTest, ErrorsStopTheReading) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const Case cases[] = {
      {{"12-1", "x"}, "List index out of bounds (2)"},                       // no count line
      {{"12-1", "x", "2", "71"}, "List index out of bounds (4)"},           // a point line missing
      {{"12-1", "x", "1", "71", "x", "12-2"}, "List index out of bounds (7)"},  // a stray line
      {{"12-1", "x", "abc"}, "'abc' is not a valid integer value"},
      {{"12-1", "x", " 3a "}, "'3a' is not a valid integer value"},
      {{"12-1", "x", "99999999999"}, "'99999999999' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    Parcels parcels;
    try {
      Read(parcels, c.lines);
      ADD_FAILURE() << c.message;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(parcels.districts.Count(), 1) << "the district is registered before its count";
  }
}

TEST(ReadParcelsTest, EmptyFileGivesEmptyStores) {
  Parcels parcels;
  Read(parcels, {});
  EXPECT_EQ(parcels.districts.Count(), 0);
  EXPECT_EQ(parcels.points.Count(), 0);
}

}  // namespace
}  // namespace zestawnica
