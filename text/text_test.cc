/*
 * Pins the edges of the text helpers: which bytes are trimmed, when a copy is made, where a search
 * crosses from blocks to single bytes, and which number forms are read or refused. The number
 * cases go through StrToInt, so they cover both its inline shortcut and StrToIntSlow.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include "text/error.h"

namespace zestawnica {
namespace {

TEST(TrimTest, RemovesBlanksAndControlsButKeepsHighBytes) {
  // 0x1F would be trimmed at an end but stays here, shielded by 0x7F, which is above 32.
  EXPECT_EQ(Trim(" \t\r\n\x01 abc \x1f\x7f \x20"), "abc \x1f\x7f");
  EXPECT_EQ(Trim("\xA0x\xB3"), "\xA0x\xB3");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(RemoveQuotesTest, RemovesEveryDoubleQuoteAndNothingElse) {
  std::string storage;
  EXPECT_EQ(RemoveQuotes("\"a\",\"b c\"''", &storage), "a,b c''");
  EXPECT_EQ(RemoveQuotes("\"\"\"", &storage), "");
  const std::string_view plain = "no quotes";
  EXPECT_EQ(RemoveQuotes(plain, &storage).data(), plain.data());  // no copy
}

TEST(FindByteTest, FindsTheFirstAtAnyDistance) {
  // The lengths lie around the 16-byte block of FindByte: 15 uses the byte loop alone, 16 one
  // block, 17 a block and one byte, 40 two blocks and eight bytes.
  for (size_t length : {0, 1, 15, 16, 17, 40}) {
    for (size_t at = 0; at <= length; ++at) {
      std::string text(length, 'a');
      if (at < length) text[at] = ',';
      // A second comma right behind shows that the earlier one wins, and gives the search from at
      // + 1 something to find.
      if (at + 1 < length) text[at + 1] = ',';
      const size_t expected = at < length ? at : std::string_view::npos;
      EXPECT_EQ(FindByte(text, ','), expected) << length << " " << at;
      if (at < length) EXPECT_EQ(FindByte(text, ',', at + 1), at + 1 < length ? at + 1 : std::string_view::npos);
    }
  }
}

TEST(StrToIntTest, AcceptedForms) {
  // "5", "09" and "99" end in the shortcut, while "007", with three digits, takes the slow path
  // and still reads as decimal.
  const std::pair<std::string, int32_t> cases[] = {
      {"0", 0},          {"42", 42},          {"+42", 42},        {"-42", -42},
      {"   7", 7},       {"007", 7},          {"-0", 0},          {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},             {"$1F", 31},        {"x1f", 31},
      {"X10", 16},       {"0x10", 16},        {"0XfF", 255},      {"  $10", 16},
      {"$FFFFFFFF", -1}, {"$80000000", INT32_MIN},                {"0x00000000000A", 10},
      {"5", 5},          {"09", 9},           {"99", 99},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(StrToInt(text), value) << "[" << text << "]";
  }
}

TEST(StrToIntTest, RefusedFormsNameTheText) {
  // "3a" and "7 " have the shortcut's length but fail on their second byte; "-$1" fails because a
  // sign admits only decimal digits; "$100000000" is 2^32, one too many.
  const std::string cases[] = {
      "",    " ",         "abc",         "3a",          "7 ",         "\t7",       "- 7",
      "+",   "-",         "2147483648",  "-2147483649", "99999999999", "$",        "0x",
      "-$1", "+0x1",      "$100000000",  "$G",          "1.5",        "1e3",       "1,000",
  };
  for (const std::string& text : cases) {
    try {
      StrToInt(text);
      // Does not end the test, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted [" << text << "]";
    } catch (const ConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace zestawnica
