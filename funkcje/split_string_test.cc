/*
 * Runs SplitString over tables of texts, delimiters and maximums and compares the whole field
 * list, so both the number and the order of the fields count. Two suites feed the same test body:
 * the basic rules first, then edges such as a NUL byte and long texts.
 */
#include "funkcje/split_string.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

struct SplitCase {
  // A std::string can hold a NUL: the case with one passes its length, 6, since a plain literal
  // would end at that byte.
  std::string text;
  std::string delimiter;
  int32_t maximum;
  TMyStringArray fields;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase; the brackets make blanks and empty texts visible.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << "[" << c.text << "] at [" << c.delimiter << "] max " << c.maximum;
}

class SplitStringTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitStringTable, GivesTheFields) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitString(c.delimiter, c.text, c.maximum), c.fields)
      << "text [" << c.text << "] delimiter [" << c.delimiter << "] maximum " << c.maximum;
}

// The maximum decides what a final delimiter does: "a,b," with 2 ends in "b,", as the last field
// takes the rest, while "a," with 2 still has room for an empty second field.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, SplitStringTable,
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

// The digits case has its comma at byte 32, just behind two blocks of sixteen, so the search must
// pass whole blocks without a match.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SplitStringTable,
    ::testing::Values(SplitCase{"", "", 0, {""}},                  // empty text before empty delimiter
                      SplitCase{"abc", ",", 0, {"abc"}},           // no delimiter at all
                      SplitCase{std::string("a,b\0,c", 6), ",", 0, {"a", "b"}},  // NUL ends the text
                      SplitCase{"A,a", "a", 0, {"A,", ""}},        // letter case counts
                      // Longer than one scanned block of sixteen bytes.
                      SplitCase{"aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbb,,c,", ",", 0,
                                {"aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", "", "c", ""}},
                      SplitCase{"aaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbb,,c,", ",", 3,
                                {"aaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb", ",c,"}},
                      SplitCase{"0123456789abcdef0123456789abcdef,x", ",", 2,
                                {"0123456789abcdef0123456789abcdef", "x"}}));

}  // namespace
}  // namespace zestawnica
