/*
 * Checks the conversions and the case folding, first on fixed samples and then over the whole code
 * page with ICU as the reference. The ICU comparisons cover the generated tables, which the fixed
 * samples only touch in places.
 */
#include "text/cp1250.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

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
  // Holds only while bytes 1 to 255 map to distinct characters; two sharing one would both come
  // back as the same byte.
  EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
}

TEST(Cp1250Test, RefusesWhatTheCodePageLacksAndBrokenUtf8) {
  EXPECT_EQ(Utf8ToCp1250("日本"), std::nullopt);
  EXPECT_EQ(Utf8ToCp1250("\xC5"), std::nullopt);      // cut sequence
  EXPECT_EQ(Utf8ToCp1250("\xFF" "a"), std::nullopt);  // no UTF-8 lead byte
}

// The table against the converter it was made from.
TEST(Cp1250Test, TableIsIcusWindows1250) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1250", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    UChar out[4];
    // ICU calls do nothing when handed a failed status, so it is reset for each byte.
    status = U_ZERO_ERROR;
    // A length of 1 shows that the byte maps to a single UTF-16 unit, which makes out[0] the whole
    // character.
    ASSERT_EQ(ucnv_toUChars(converter, out, 4, &in, 1, &status), 1);
    std::string utf8;
    icu::UnicodeString(out[0]).toUTF8String(utf8);
    EXPECT_EQ(Cp1250ToUtf8(std::string(1, in)), utf8) << byte;
  }
  ucnv_close(converter);
}

TEST(Cp1250Test, FoldsCaseAsIcuDoes) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string texts[] = {Cp1250ToUtf8(all), "Żółw STRAßE", "日本 ŁÓDŹ"};
  for (const std::string& text : texts) {
    std::string folded;
    icu::UnicodeString::fromUTF8(text).foldCase().toUTF8String(folded);
    EXPECT_EQ(FoldCase(text), folded) << text;
  }
  // Pins the result without ICU; ß grows into two letters.
  EXPECT_EQ(FoldCase("Żółw STRAßE"), "żółw strasse");
}

}  // namespace
}  // namespace zestawnica
