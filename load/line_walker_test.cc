#include "load/line_walker.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// A line as the plain rule gives it: its bytes, and where it starts.
struct ReferenceLine {
  std::string text;
  size_t start;
};

// The lines of bytes by the rule, byte by byte: a line ends at LF, CR or
// CR LF; a NUL ends the text; a last line without a break is a line, a
// break at the very end adds none.
std::vector<ReferenceLine> ReferenceLines(const std::string& bytes) {
  std::vector<ReferenceLine> lines;
  const size_t end = bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0');
  size_t start = 0;
  while (start < end) {
    size_t i = start;
    while (i < end && bytes[i] != '\n' && bytes[i] != '\r') ++i;
    lines.push_back({bytes.substr(start, i - start), start});
    if (i + 1 < end && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

std::vector<std::string> Texts(const std::vector<ReferenceLine>& lines) {
  std::vector<std::string> texts;
  for (const ReferenceLine& line : lines) texts.push_back(line.text);
  return texts;
}

std::vector<std::string> WalkedLines(const LoadedText& text) {
  std::vector<std::string> lines;
  LineWalker walker(text);
  while (!walker.AtEnd()) lines.emplace_back(walker.Read());
  return lines;
}

TEST(LineWalkerTest, LineBreaks) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two breaks
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r", {"a"}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},  // NUL ends the text
      {std::string("\0abc", 4), {}},
      {"\xEF\xBB\xBFx\t \n", {"\xEF\xBB\xBFx\t "}},  // no BOM handling, no trimming
      // Long enough to be scanned in blocks.
      {"0123456789abcdef\r\n0123456789abcde\r\n0123456789abcdef\r", {"0123456789abcdef", "0123456789abcde", "0123456789abcdef"}},
      {"0123456789abcde\r0123456789abcdef\n\r0123456789abcdef", {"0123456789abcde", "0123456789abcdef", "", "0123456789abcdef"}},
      {"\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\n", std::vector<std::string>(16, "")},
      {std::string(100, 'a') + "\r" + std::string(70, 'b'), {std::string(100, 'a'), std::string(70, 'b')}},
  };
  for (const Case& c : cases) {
    LoadedText text;
    text.LoadBytes(c.bytes);
    EXPECT_EQ(WalkedLines(text), c.lines) << "bytes [" << c.bytes << "]";
    EXPECT_EQ(Texts(ReferenceLines(c.bytes)), c.lines) << "the reference, bytes [" << c.bytes << "]";
  }
}

// Random texts of short and long lines, every kind of break, other control
// bytes, stray NULs and breaks behind a NUL: the walker reads the lines the
// reference gives, from a file and from bytes, finds the blanks in them,
// and finds where the line behind any byte starts.
TEST(LineWalkerTest, ReadsTheLinesOfTheReference) {
  std::mt19937 random(99);
  const std::string pieces[] = {"a", "0123456789abcdef0123", "\r\n", "\r",   "\n",
                                "\n\r", " ",                    "\xB3", "\t", "\x0C\x01"};
  testing::TempDir dir;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const size_t length = random() % 400;
    while (bytes.size() < length) bytes += pieces[random() % std::size(pieces)];
    if (round % 10 == 0) bytes.insert(random() % (bytes.size() + 1), std::string("\0\n\r\nx", 5));
    testing::WriteWholeFile(dir.File("f"), bytes);
    const std::vector<ReferenceLine> expected = ReferenceLines(bytes);
    for (const bool from_file : {true, false}) {
      // Bytes given whole keep what stands behind a NUL, and the walker is
      // the first to read them.
      LoadedText text;
      if (from_file) {
        text.Load(dir.File("f"));
      } else {
        text.LoadBytes(bytes);
      }
      LineWalker walker(text);
      for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& line = expected[i].text;
        ASSERT_FALSE(walker.AtEnd());
        ASSERT_EQ(walker.position(), static_cast<int64_t>(i));
        ASSERT_EQ(walker.offset(), expected[i].start);
        if (i % 2 == 0) {
          ASSERT_EQ(walker.Read(), line) << "line " << i << " of [" << bytes << "]";
          continue;
        }
        // Every other line also finds its first blank, when near its start.
        size_t blank;
        ASSERT_EQ(walker.Read(' ', &blank), line) << "line " << i << " of [" << bytes << "]";
        const size_t found = line.find(' ');
        EXPECT_EQ(blank, found < LineWalker::kSeen ? found : std::string_view::npos) << line;
      }
      EXPECT_TRUE(walker.AtEnd());
      EXPECT_GE(walker.offset(), bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
      // Reading past the end fails where the line behind the last would
      // start; each line's number is found from its start.
      try {
        walker.Read();
        ADD_FAILURE();
      } catch (const IndexError& error) {
        ASSERT_TRUE(error.offset().has_value());
        EXPECT_EQ(LineNumberAt(text, *error.offset()), static_cast<int64_t>(expected.size()) + 1);
      }
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(LineNumberAt(text, expected[i].start), static_cast<int64_t>(i) + 1) << "[" << bytes << "]";
      }
      // In one pass, every other line's start asked twice, as a record
      // with two bad values lists its line twice.
      std::vector<size_t> starts;
      std::vector<int64_t> numbers;
      for (size_t i = 0; i < expected.size(); i += 2) {
        starts.insert(starts.end(), {expected[i].start, expected[i].start});
        numbers.insert(numbers.end(), {static_cast<int64_t>(i) + 1, static_cast<int64_t>(i) + 1});
      }
      ASSERT_EQ(LineNumbersAt(text, starts), numbers) << "[" << bytes << "]";

      // The first line that starts behind each byte of the text.
      size_t next = 0;
      for (size_t from = 0; from < std::min(bytes.size(), bytes.find('\0')); ++from) {
        while (next < expected.size() && expected[next].start <= from) ++next;
        const size_t start = next < expected.size() ? expected[next].start : text.Bytes().size();
        ASSERT_EQ(LineStartBehind(text, from), start) << from << " of [" << bytes << "]";
      }
    }
  }
}

TEST(LineWalkerTest, SkipsPastTheEndAndFailsOnlyOnReading) {
  LoadedText text;
  text.LoadBytes("a\r\nb\rc\n");
  LineWalker walker(text);
  EXPECT_TRUE(walker.Skip(2));
  EXPECT_EQ(walker.Read(), "c");
  EXPECT_FALSE(walker.Skip(2));
  EXPECT_EQ(walker.position(), 5);
  try {
    walker.Read();
    FAIL();
  } catch (const IndexError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (5)");
  }

  LoadedText empty;
  LineWalker nothing(empty);
  EXPECT_THROW(nothing.Read(), IndexError);
}

}  // namespace
}  // namespace zestawnica
