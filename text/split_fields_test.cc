/*
 * Tests the splitting of a line into fields in two ways. Tables of worked cases state the expected
 * fields outright, and a randomized test compares SplitFields and SplitFieldsInto with a plain
 * byte-by-byte split. The views are copied into strings before they are compared.
 */
#include "text/split_fields.h"

#include <gtest/gtest.h>

#include <random>

namespace zestawnica {
namespace {

struct SplitCase {
  std::string text;
  std::string delimiter;
  int32_t maximum;
  std::vector<std::string> fields;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of SplitCase.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << "[" << c.text << "] at [" << c.delimiter << "] max " << c.maximum;
}

// The fields SplitFields gives, as strings.
std::vector<std::string> Split(std::string_view delimiter, std::string_view text, int32_t maximum) {
  // The views point into text, so the strings are made while the caller's text is still alive.
  std::vector<std::string_view> views;
  SplitFields(delimiter, text, maximum, &views);
  return std::vector<std::string>(views.begin(), views.end());
}

class SplitFieldsTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTable, GivesTheFields) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(Split(c.delimiter, c.text, c.maximum), c.fields)
      << "text [" << c.text << "] delimiter [" << c.delimiter << "] maximum " << c.maximum;
}

// With a maximum of 2, "a,b," gives "a" and "b,": the last field keeps its delimiters. In "a:::b"
// the match at index 1 takes two colons and the scan resumes at index 3, which leaves ":b".
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, SplitFieldsTable,
    ::testing::Values(SplitCase{"a,b,c", ",", 0, {"a", "b", "c"}},
                      SplitCase{"a,b,c", ",", 2, {"a", "b,c"}},
                      SplitCase{"a,b,c", ",", 1, {"a,b,c"}},
                      SplitCase{"a,b,c", ",", 5, {"a", "b", "c"}},
                      SplitCase{"a,,b", ",", 0, {"a", "", "b"}},
                      SplitCase{",a", ",", 0, {"", "a"}},
                      SplitCase{"a,b,", ",", 0, {"a", "b", ""}},
                      SplitCase{"a,b,", ",", 2, {"a", "b,"}},
                      SplitCase{"a,", ",", 2, {"a", ""}},
                      SplitCase{",", ",", 0, {"", ""}},
                      SplitCase{",,", ",", 0, {"", "", ""}},
                      SplitCase{"", ",", 4, {""}},
                      SplitCase{"a,b", ",", -1, {""}},
                      SplitCase{"a,b", "", 2, {"a,b"}},
                      SplitCase{"a , b", ",", 0, {"a ", " b"}},
                      SplitCase{"a::b:c", "::", 0, {"a", "b:c"}},
                      SplitCase{"a:::b", "::", 0, {"a", ":b"}}));

// The text with a NUL is given its length of 6, since a bare literal would end at the NUL. In the
// last case the comma sits at index 32, behind two full blocks without a delimiter, so only the
// step for the last bytes can find it.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SplitFieldsTable,
    ::testing::Values(SplitCase{"", "", 0, {""}},                  // empty text before empty delimiter
                      SplitCase{"abc", ",", 0, {"abc"}},           // no delimiter at all
                      SplitCase{std::string("a,b\0,c", 6), ",", 0, {"a", std::string("b\0", 2), "c"}},  // NUL is a byte
                      SplitCase{"A,a", "a", 0, {"A,", ""}},        // letter case counts
                      // Longer than one scanned block of sixteen bytes.
                      SplitCase{"aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbb,,c,", ",", 0,
                                {"aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "", "c", ""}},
                      SplitCase{"aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbb,,c,", ",", 3,
                                {"aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", ",c,"}},
                      SplitCase{"0123456789abcdef0123456789abcdef,x", ",", 2,
                                {"0123456789abcdef0123456789abcdef", "x"}}));

// The fields of a one-byte delimiter, found byte by byte.
std::vector<std::string> ByteByByte(std::string_view text, char delimiter, int32_t maximum) {
  // Starts with one empty field, so the result is never empty and a leading delimiter leaves an
  // empty first field.
  std::vector<std::string> fields(1);
  for (char c : text) {
    // Once the maximum is reached, a delimiter falls through to the else branch and joins the last
    // field. A negative maximum means no limit here, unlike in SplitFields, so the two may be
    // compared only from 0 up.
    if (c == delimiter && (maximum <= 0 || fields.size() < static_cast<size_t>(maximum))) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Texts of every length up to 70 bytes, delimiters anywhere, against the
// byte-by-byte split: the blocks of sixteen and the last bytes of a text.
TEST(SplitFieldsTest, AsByteByByte) {
  // The fixed seed makes each run draw the same texts, so a failure can be repeated.
  std::mt19937 random(3);
  // Reused across rounds, so fields left over from an earlier text would show up as a mismatch.
  std::vector<std::string_view> views;
  std::string_view into[80];
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 1 to 70, which covers texts shorter than a block, whole blocks, and blocks
    // with a remainder.
    std::string text(1 + random() % 70, 'x');
    for (char& c : text) c = "ab,;"[random() % 4];
    // Draws 0 to 5; 0 means no limit.
    const int32_t maximum = static_cast<int32_t>(random() % 6);
    const std::vector<std::string> expected = ByteByByte(text, ',', maximum);
    SplitFields(",", text, maximum, &views);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected) << text << " " << maximum;
    // SplitFieldsInto needs a maximum of at least 1 and room for that many fields; into holds 80,
    // well above the 5 drawn at most.
    if (maximum > 0) {
      const size_t count = SplitFieldsInto(',', text, maximum, into);
      EXPECT_EQ(std::vector<std::string>(into, into + count), expected) << text << " " << maximum;
    }
  }
}

}  // namespace
}  // namespace zestawnica
