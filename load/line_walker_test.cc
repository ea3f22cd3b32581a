#include "load/line_walker.h"

#include <gtest/gtest.h>

#include <random>

#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// Random texts of short and long lines, every kind of break, other control
// bytes, stray NULs and breaks behind a NUL: the walker reads the lines the store's index
// gives, from a file and from bytes, and finds the blanks in them.
TEST(LineWalkerTest, ReadsTheLinesTheIndexGives) {
  std::mt19937 random(99);
  const std::string pieces[] = {"a", "0123456789abcdef0123", "\r\n", "\r",   "\n",
                                "\n\r", " ",                    "\xB3", "\t", "\x0C\x01"};
  testing::TempDir dir;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const size_t length = random() % 400;
    while (text.size() < length) text += pieces[random() % std::size(pieces)];
    if (round % 10 == 0) text.insert(random() % (text.size() + 1), std::string("\0\n\r\nx", 5));
    testing::WriteWholeFile(dir.File("f"), text);
    for (int load = 0; load < 3; ++load) {
      // The bytes behind a NUL are kept by a mapped file and by bytes left
      // unread, and the walker is the first to read them.
      LineStore store;
      if (load == 0) {
        store.Load(dir.File("f"), nullptr, LineStore::Index::kWhenFirstRead);
      } else {
        store.LoadBytes(text, load == 1 ? LineStore::Index::kWhenFirstRead : LineStore::Index::kWhenLoaded);
      }
      LineWalker walker(store);
      for (int32_t i = 0; i < store.Count(); ++i) {
        ASSERT_FALSE(walker.AtEnd());
        ASSERT_EQ(walker.position(), i);
        if (i % 2 == 0) {
          ASSERT_EQ(walker.Read(), store.Line(i)) << "line " << i << " of [" << text << "]";
          continue;
        }
        // Every other line also finds its first blank, when near its start.
        size_t blank;
        ASSERT_EQ(walker.Read(' ', &blank), store.Line(i)) << "line " << i << " of [" << text << "]";
        const size_t found = store.Line(i).find(' ');
        EXPECT_EQ(blank, found < LineWalker::kSeen ? found : std::string_view::npos) << store.Line(i);
      }
      EXPECT_TRUE(walker.AtEnd());
      EXPECT_GE(walker.offset(), store.TextSize());
      EXPECT_THROW(walker.Read(), IndexError);
    }
  }
}

TEST(LineWalkerTest, SkipsPastTheEndAndFailsOnlyOnReading) {
  LineStore store;
  store.LoadBytes("a\r\nb\rc\n");
  LineWalker walker(store);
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

  LineStore empty;
  LineWalker nothing(empty);
  EXPECT_THROW(nothing.Read(), IndexError);
}

}  // namespace
}  // namespace zestawnica
