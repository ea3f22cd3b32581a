/*
 * Checks the caption stem and the message text of the error box against literal inputs and
 * results. Both functions work on strings alone, so no window or file is set up.
 */
#include "app/error_box.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(ErrorBoxTest, TitleStemIsTheNameCutAtItsFirstDot) {
  EXPECT_EQ(ApplicationTitleStem("/opt/x/ZEST.Prog.exe"), "ZEST");
  EXPECT_EQ(ApplicationTitleStem("C:\\Program Files\\Zestawnica\\zestawnica.exe"), "zestawnica");
  EXPECT_EQ(ApplicationTitleStem("/usr/bin/zestawnica"), "zestawnica");
  // The folder goes before the dot is looked for; in the other order "a.b/c" would give "a".
  EXPECT_EQ(ApplicationTitleStem("a.b/c"), "c");
}

TEST(ErrorBoxTest, FullStopAfterACharacterAboveTheDot) {
  const struct {
    const char* message;
    const char* detail;
    const char* text;
  } cases[] = {
      {"Disk full", "", "Disk full."},
      {"List index out of bounds (2)", "", "List index out of bounds (2)"},  // ")" is below "."
      {"done.", "", "done."},
      {"'3a' is not a valid integer value", "", "'3a' is not a valid integer value."},
      {"Brak miejsca na dysku: ż", "", "Brak miejsca na dysku: ż."},  // past ASCII
      {"", "", ""},
      {"Disk full", "a b.edz:7", "Disk full.\na b.edz:7"},
  };
  // The message is printed with a failure to tell which row of the table broke.
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message, c.detail), c.text) << c.message;
}

}  // namespace
}  // namespace zestawnica
