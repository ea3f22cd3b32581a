#include "text/terminal_safe.h"

#include <gtest/gtest.h>

namespace zestawnica {
namespace {

TEST(TerminalSafeTest, OnlyWhatATerminalShowsAsTextPassesAsItIs) {
  const std::pair<std::string, std::string> cases[] = {
      {"ZNAK_ŁĄKA żółć", "ZNAK_ŁĄKA żółć"},
      {"Z\x1B]0;PWNED\x07\x1B[2J", "Z\\e]0;PWNED\\007\\e[2J"},
      {"a\nzestawnica-cli: forged", "a\\nzestawnica-cli: forged"},
      {"tab\there\r", "tab\\there\\r"},
      {"a\\nb", "a\\\\nb"},  // a backslash in the text is no escape
      {std::string("nul\0del\x7F", 8), "nul\\000del\\177"},
      {"\xC2\x9B" "2J", "\\302\\2332J"},  // the C1 control CSI
      {"\xFF\xC5", "\\377\\305"},          // not UTF-8, and cut short
      {"\xE0\x80\x80", "\\340\\200\\200"},  // an overlong NUL
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalSafe(text), shown);
}

// A report's lines keep their CR LF ends; a lone CR or LF within a line,
// and anything else TerminalSafe escapes, shows escaped.
TEST(TerminalSafeTest, LinesKeepTheirEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"no end", "no end"},
      {"Z\x1B]0;T\x07\r\n|\t|\r\n", "Z\\e]0;T\\007\r\n|\\t|\r\n"},
      {"lone\rcr\nlf\n\r\n", "lone\\rcr\\nlf\\n\r\n"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalSafeLines(text), shown) << text;
}

}  // namespace
}  // namespace zestawnica
