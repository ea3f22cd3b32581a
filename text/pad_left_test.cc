/*
 * Checks PadLeft against a table of texts, widths and expected results, including widths that are
 * zero, negative or already exceeded.
 */
#include "text/pad_left.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(PadLeftTest, RightAlignsWithoutEverCutting) {
  struct Case {
    std::string text;
    int32_t width;
    std::string padded;
  };
  // Blanks in the text count towards its width: " 12" gets seven more, and "12 " keeps its
  // trailing one.
  const Case cases[] = {
      {"0", 10, "         0"},    {"12", 10, "        12"},   {" 12", 10, "        12"},
      {"12 ", 10, "       12 "},  {"", 10, "          "},     {"12345678901", 10, "12345678901"},
      {"1234567890", 10, "1234567890"}, {"abc", 0, "abc"},    {"abc", -3, "abc"},
      {"3", 4, "   3"},         {"12345", 4, "12345"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PadLeft(c.text, c.width, ' '), c.padded) << "[" << c.text << "] width " << c.width;
  }
  EXPECT_EQ(PadLeft("7", 3, '*'), "**7");
}

}  // namespace
}  // namespace zestawnica
