#include "text/terminal_safe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zestawnica {
namespace {

// shown with every backslash as the system's escape mark: the cases below
// are written as they show on POSIX.
std::string Marked(std::string shown) {
  std::replace(shown.begin(), shown.end(), '\\', kEscapeMark);
  return shown;
}

TEST(TerminalSafeTest, OnlyWhatATerminalShowsAsTextPassesAsItIs) {
  const std::pair<std::string, std::string> cases[] = {
      {"ZNAK_ŁĄKA żółć", "ZNAK_ŁĄKA żółć"},
      {"Z\x1B]0;PWNED\x07\x1B[2J", "Z\\e]0;PWNED\\007\\e[2J"},
      {"a\nzestawnica-cli: forged", "a\\nzestawnica-cli: forged"},
      {"tab\there\r", "tab\\there\\r"},
      {std::string("a") + kEscapeMark + "nb", "a\\\\nb"},  // the mark in the text is no escape
      {std::string("nul\0del\x7F", 8), "nul\\000del\\177"},
      {"\xC2\x9B" "2J", "\\302\\2332J"},  // the C1 control CSI
      {"\xFF\xC5", "\\377\\305"},          // not UTF-8, and cut short
      {"\xE0\x80\x80", "\\340\\200\\200"},  // an overlong NUL
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalSafe(text), Marked(shown)) << text;
}

// A path shows as the system writes it: its separators are no escapes.
TEST(TerminalSafeTest, PathsShowAsTheSystemWritesThem) {
#ifdef _WIN32
  for (const std::string path : {"C:\\Dane\\nowe\\raport.txt", "\\\\serwer\\udział\\2024\\e.txt"}) {
#else
  for (const std::string path : {"/home/ala/nowe/raport.txt", "/mnt/udział/2024/e.txt"}) {
#endif
    EXPECT_EQ(TerminalSafe(path), path);
  }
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
  for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalSafeLines(text), Marked(shown)) << text;
}

}  // namespace
}  // namespace zestawnica
