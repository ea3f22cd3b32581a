#include "text/cp1250.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(Cp1250Test, PolishLettersBothWays) {
  const std::string cp1250 = "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  const std::string utf8 = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
  EXPECT_EQ(Cp1250ToUtf8(cp1250), utf8);
  EXPECT_EQ(Utf8ToCp1250(utf8), cp1250);
  EXPECT_EQ(Cp1250ToUtf8("ZNAK 12"), "ZNAK 12");
}

TEST(Cp1250Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
}

TEST(Cp1250Test, RefusesWhatTheCodePageLacksAndBrokenUtf8) {
  EXPECT_EQ(Utf8ToCp1250("日本"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1250("\xC5"), std::nullopt);      // cut sequence
  EXPECT_EQ(Utf8ToCp1250("\xFF" "a"), std::nullopt);  // no UTF-8 lead byte
}

}  // namespace
}  // namespace zestawnica
