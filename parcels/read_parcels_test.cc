#include "parcels/read_parcels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "keys/collation.h"
#include "load/line_walker.h"
#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

constexpr size_t kOneThread = ReadParcelsOptions().two_threads_from;

// Every case is read by one thread, and by two from the smallest file on
// (the parameter), which must give the same result.
class ReadParcelsTest : public ::testing::TestWithParam<size_t> {
 protected:
  bool OneThread() const { return GetParam() == kOneThread; }

  // Reads the parcels file made of lines.
  Parcels Read(const std::vector<std::string>& lines, Progress* progress = nullptr) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    LoadedText store;
    store.LoadBytes(bytes);
    Progress silent(nullptr);
    return ReadParcels(store, progress ? *progress : silent, ReadParcelsOptions{GetParam()});
  }
};

int32_t PointCount(const Parcels& parcels) {
  int32_t count = 0;
  parcels.ForEachPoint([&](std::string_view, const DistrictList&) { ++count; });
  return count;
}

std::string DistrictsInOrder(const Parcels& parcels) {
  std::string text;
  parcels.districts().ForEachInOrder(
      [&](std::string_view key, int32_t index) { text += "[" + std::string(key) + "]=" + std::to_string(index) + " "; });
  return text;
}

TEST_P(ReadParcelsTest, DistrictsAndMembership) {
  testing::RecordingFrontEnd bar;
  Progress progress(&bar);
  const std::vector<std::string> lines = {
      "12-45/3", "any", "3", "71 5.0 7.0", "72 6.0 7.0", " 73 6 8 ", "any",
      " 3 - 1", "", "\t2 ", "73 1 1", "74", "",           // blanks before "-" stay; no blank: ""
      "12345-2", "x", "1", "71 0 0", "x",                  // 4 or more characters: whole
      " 12345-9", "x", "0", "x",                           // the same, once trimmed
      "no dash", "x", "0", "x",                            // no "-": 4 blanks
      "-5", "x", "-3", "x",                                // begins with "-"; negative count
      "12-46", "x", "$2", "72 x", "72 y"};                 // last record without its last line
  const Parcels parcels = Read(lines, &progress);
  EXPECT_EQ(DistrictsInOrder(parcels), "[    ]=3 [  12]=0 [  3 ]=1 [12345]=2 ");
  const std::vector<std::pair<std::string, DistrictList>> membership = {
      {"71", {0, 2}}, {"72", {0}}, {"73", {0, 1}}, {"", {1}},
  };
  EXPECT_EQ(PointCount(parcels), 4);
  for (const auto& [point, districts] : membership) {
    ASSERT_NE(parcels.Find(point), nullptr) << point;
    EXPECT_EQ(*parcels.Find(point), districts) << point;
  }
  // The bar follows the bytes: where each record's header starts.
  std::vector<int32_t> offset = {0};
  for (const std::string& line : lines) offset.push_back(offset.back() + static_cast<int32_t>(line.size()) + 2);
  if (OneThread()) {
    EXPECT_EQ(bar.positions,
              (std::vector<int32_t>{offset[0], offset[7], offset[13], offset[18], offset[22], offset[26], offset[30]}));
  }
}

// Point lines of the usual length, where the number is found in the first
// sixteen bytes, and the cases where trimming decides.
TEST_P(ReadParcelsTest, PointNumbersOfLongLines) {
  const std::pair<std::string, std::string> cases[] = {
      {"71 550000.00 550000.00", "71"},
      {"71  550000.00 550000.00", "71"},                    // two blanks
      {" 72 550000.00 550000.00", "72"},                    // a leading blank
      {"73\t550000.00 550000.00", "73\t550000.00"},        // a tab is no blank
      {"74" + std::string(20, ' '), ""},                   // nothing behind the blank
      {"75 " + std::string(20, '\t') + "x", "75"},
      {"12345678901234567 550000.00", "12345678901234567"},  // no blank in sixteen bytes
      {"\xA5" "76 550000.00 550000.00", "\xA5" "76"},
  };
  for (const auto& [line, number] : cases) {
    const Parcels parcels = Read({"1-1", "x", "1", line, "x"});
    std::vector<std::string> keys;
    parcels.ForEachPoint([&](std::string_view key, const DistrictList&) { keys.emplace_back(key); });
    EXPECT_EQ(keys, std::vector<std::string>{number}) << "[" << line << "]";
  }
}

TEST_P(ReadParcelsTest, DistrictListsAscendEachOnce) {
  std::vector<std::string> lines;
  // 300 districts, each a parcel bounded by point P; then district 5 again.
  for (int d = 0; d < 300; ++d) {
    for (const std::string& line : {std::to_string(1000 + d) + "-1", std::string("x"),
                                    std::string("1"), std::string("P 0 0"), std::string("x")}) {
      lines.push_back(line);
    }
  }
  for (const char* line : {"1005-2", "x", "2", "P 1", "Q 1", "x", "1002-2", "x", "1", "Q 2", "x"}) {
    lines.push_back(line);
  }
  const Parcels parcels = Read(lines);
  EXPECT_EQ(parcels.district_count(), 300);
  const DistrictList* p = parcels.Find("P");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->size(), 300u);
  for (int d = 0; d < 300; ++d) EXPECT_EQ((*p)[d], d);
  EXPECT_EQ(*parcels.Find("Q"), (DistrictList{2, 5}));
}

TEST_P(ReadParcelsTest, ErrorsStopTheReading) {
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
    try {
      Read(c.lines);
      ADD_FAILURE() << c.message;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST_P(ReadParcelsTest, EmptyFileGivesNoParcels) {
  const Parcels parcels = Read({});
  EXPECT_EQ(parcels.district_count(), 0);
  EXPECT_EQ(PointCount(parcels), 0);
}

// Everything one reading can see: districts in key order with their
// numbers, and points in key order with the text kept and their lists.
std::string Everything(const Parcels& parcels) {
  std::vector<std::pair<std::string, std::string>> points;
  parcels.ForEachPoint([&](std::string_view key, const DistrictList& list) {
    std::string text = std::string(key) + ":";
    for (const int32_t district : list) text += " " + std::to_string(district);
    points.emplace_back(SortKey(key), text);
  });
  std::sort(points.begin(), points.end());
  std::string text = DistrictsInOrder(parcels);
  for (const auto& [sort_key, point] : points) text += "\n" + point;
  return text;
}

// Everything a reading of bytes can see, or its error.
std::string Outcome(const std::string& bytes, size_t two_threads_from) {
  LoadedText store;
  store.LoadBytes(bytes);
  Progress silent(nullptr);
  try {
    return Everything(ReadParcels(store, silent, ReadParcelsOptions{two_threads_from}));
  } catch (const Error& error) {
    return std::string(error.what());
  }
}

// Records in runs of districts, some of them first met in the second half,
// with point numbers shared by neighbouring records, and a few that differ
// only in letter case or leading zeros, shared across the whole file.
TEST_P(ReadParcelsTest, TwoThreadsReadAsOne) {
  std::mt19937 random(7);
  const char* const districts[] = {"7", "12", "3", "44", "1", "9", "70", "5"};
  const char* const shared[] = {"01", "p2", "P2", "x y", "\xA5" "b", "\xB9" "B", "4194304"};
  std::vector<std::string> lines;
  for (int record = 0; record < 2000; ++record) {
    const int district = (record / 150 + static_cast<int>(random() % 2)) % (record < 1000 ? 6 : 8);
    lines.push_back(std::string(districts[district]) + "-" + std::to_string(record));
    lines.push_back("G 1 m2");
    const int count = static_cast<int>(random() % 5);
    lines.push_back(std::to_string(count));
    for (int i = 0; i < count; ++i) {
      const std::string point =
          random() % 20 == 0 ? shared[random() % 7] : std::to_string(record + random() % 4);
      lines.push_back(point + " 1.0 2.0");
    }
    lines.push_back("KW 1");
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  EXPECT_EQ(Everything(Read(lines)), Outcome(bytes, kOneThread));

  // An error in the second half is the reading's error.
  for (const char* line : {"7-x", "G 1 m2", "abc", "KW 1"}) lines.push_back(line);
  try {
    Read(lines);
    ADD_FAILURE();
  } catch (const ConvertError& error) {
    EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
  }
}

// The second thread starts where a record likely starts. Point lines that
// look like records mislead that guess: the first thread's last record runs
// past it, and the first thread reads on, to the same result. An error in
// the second part names the line as counted from the start of the file.
TEST(ReadParcelsGuessTest, MisleadingPointLinesAndErrorsInTheSecondPart) {
  auto outcome = [](const std::vector<std::string>& lines, size_t two_threads_from) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    return Outcome(bytes, two_threads_from);
  };
  std::vector<std::string> records;
  for (int record = 0; record < 200; ++record) {
    for (const std::string& line : std::vector<std::string>{"3-1", "x", "1", std::to_string(20 + record) + " 0 0", "x"}) {
      records.push_back(line);
    }
  }

  std::vector<std::string> misleading = {"1-1", "x", "600"};
  for (int i = 0; i < 120; ++i) {
    for (const char* point : {"2-9 0 0", "x", "1", "13 0 0", "x"}) misleading.push_back(point);
  }
  misleading.push_back("x");
  misleading.insert(misleading.end(), records.begin(), records.begin() + 100);
  EXPECT_EQ(outcome(misleading, 1), outcome(misleading, kOneThread));
  EXPECT_NE(outcome(misleading, 1).find("\n2-9:"), std::string::npos) << outcome(misleading, 1);

  records.resize(records.size() - 2);  // the last record cut short
  EXPECT_EQ(outcome(records, 1), "List index out of bounds (" + std::to_string(records.size()) + ")");
}

// Where an error was met, "line <number>: <message>", the number found from
// the error's offset; or "no error".
std::string ErrorLine(const std::string& bytes, size_t two_threads_from) {
  LoadedText store;
  store.LoadBytes(bytes);
  Progress silent(nullptr);
  try {
    ReadParcels(store, silent, ReadParcelsOptions{two_threads_from});
    return "no error";
  } catch (const Error& error) {
    if (!error.offset()) return std::string("no offset: ") + error.what();
    return "line " + std::to_string(LineNumberAt(store, *error.offset())) + ": " + error.what();
  }
}

// An error names the line at fault, in either part of a reading by two
// threads, whatever mix of LF, CR and CR LF ends the lines before it.
TEST(ReadParcelsErrorPlaceTest, ErrorsKnowTheirLineInEitherPart) {
  const char* const breaks[] = {"\r\n", "\n", "\r"};
  std::vector<std::string> lines;
  for (int record = 0; record < 400; ++record) {
    for (const std::string& line : std::vector<std::string>{"3-1", "x", "1", std::to_string(record) + " 0 0", "x"}) {
      lines.push_back(line);
    }
  }
  auto bytes_of = [&](const std::vector<std::string>& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) bytes += text[i] + breaks[i % std::size(breaks)];
    return bytes;
  };
  // The count line of a record early in the file, and of one late in it.
  for (const size_t bad_line : {size_t{7}, lines.size() - 8}) {
    std::vector<std::string> damaged = lines;
    damaged[bad_line] = "cztery";
    const std::string expected = "line " + std::to_string(bad_line + 1) + ": 'cztery' is not a valid integer value";
    EXPECT_EQ(ErrorLine(bytes_of(damaged), kOneThread), expected);
    EXPECT_EQ(ErrorLine(bytes_of(damaged), 1), expected);
  }
  // A record cut short: the line behind the last is missing.
  std::vector<std::string> cut(lines.begin(), lines.end() - 2);
  const std::string expected = "line " + std::to_string(cut.size() + 1) + ": List index out of bounds (" +
                               std::to_string(cut.size()) + ")";
  EXPECT_EQ(ErrorLine(bytes_of(cut), kOneThread), expected);
  EXPECT_EQ(ErrorLine(bytes_of(cut), 1), expected);
}

// A NUL byte ends the text, wherever it lies: in either part, at a line's
// start or inside it, or where the second part would start. The readers
// find it as they go, with the same result, or error, as from the text
// before it.
TEST(ReadParcelsNulTest, ReadingStopsAtTheNulInEitherPart) {
  std::string bytes;
  for (int record = 0; record < 300; ++record) {
    bytes += std::to_string(record % 7) + "-1\r\nx\r\n2\r\n" + std::to_string(record) + " 0 0\r\n" +
             std::to_string(record + 1) + " 0 0\r\nx\r\n";
  }
  std::vector<size_t> places;
  for (size_t place = 0; place < bytes.size(); place += bytes.size() / 13) places.push_back(place);
  // Where the records of the middle start, as the second part would.
  places.push_back(bytes.find("\r\n0-1", bytes.size() / 2) + 2);
  for (const size_t place : places) {
    for (const size_t nul_line_start : {place, bytes.find('\n', place) + 1}) {
      const std::string cut = bytes.substr(0, nul_line_start);
      const std::string with_nul = cut + '\0' + bytes.substr(nul_line_start);
      const std::string expected = Outcome(cut, kOneThread);
      EXPECT_EQ(Outcome(with_nul, kOneThread), expected)
          << nul_line_start;
      EXPECT_EQ(Outcome(with_nul, 1), expected) << nul_line_start;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoThreads, ReadParcelsTest, ::testing::Values(kOneThread, 1));

}  // namespace
}  // namespace zestawnica
