#include "load/line_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <optional>

#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

std::vector<std::string> Lines(const LineStore& store) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < store.Count(); ++i) lines.emplace_back(store.Line(i));
  return lines;
}

// Every test runs with the line starts found as the text loads and with
// them found by the first read of a line.
class LineStoreTest : public ::testing::TestWithParam<LineStore::Index> {};

TEST_P(LineStoreTest, LineBreaks) {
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
      // Long enough to be scanned sixteen bytes at a time.
      {"0123456789abcdef\r\n0123456789abcde\r\n0123456789abcdef\r", {"0123456789abcdef", "0123456789abcde", "0123456789abcdef"}},
      {"0123456789abcde\r0123456789abcdef\n\r0123456789abcdef", {"0123456789abcde", "0123456789abcdef", "", "0123456789abcdef"}},
      {"\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\n", std::vector<std::string>(16, "")},
  };
  for (const Case& c : cases) {
    LineStore store;
    store.LoadBytes(c.bytes, GetParam());
    EXPECT_EQ(store.Count(), static_cast<int32_t>(c.lines.size())) << "bytes [" << c.bytes << "]";
    EXPECT_EQ(store.Text(), c.bytes.substr(0, c.bytes.find('\0')));
    EXPECT_EQ(Lines(store), c.lines) << "bytes [" << c.bytes << "]";
    // The text's end asked before the lines.
    LineStore text_first;
    text_first.LoadBytes(c.bytes, GetParam());
    EXPECT_EQ(text_first.Text(), c.bytes.substr(0, c.bytes.find('\0')));
    EXPECT_EQ(Lines(text_first), c.lines) << "bytes [" << c.bytes << "]";
  }
}

TEST_P(LineStoreTest, LoadsAFileAndReplacesTheContent) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("f.txt"), "one\r\ntwo\xB3\r\n");
  LineStore store;
  store.LoadBytes("old\nlines\nhere");
  store.Load(dir.File("f.txt"), nullptr, GetParam());
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "two\xB3"}));
  testing::WriteWholeFile(dir.File("f.txt"), "changed");
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"one", "two\xB3"})) << "the file as it was loaded";
  try {
    store.Line(2);
    FAIL();
  } catch (const IndexError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(store.Line(-1), IndexError);
}

// Files are indexed in parts of a megabyte, whether mapped or read (as
// they are while another program has them open for writing); a CR LF, a
// lone CR or a NUL may fall on the border between two parts, and a line may
// span many parts.
TEST_P(LineStoreTest, BreaksOnTheBordersOfTheParts) {
  const size_t part = 1 << 20;
  const std::string filler(part - 1, 'a');
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {filler + "\r\nb", {filler, "b"}},
      {filler + "\rb", {filler, "b"}},
      {filler + "\r", {filler}},
      {filler + "a\n\r", {filler + "a", ""}},
      {filler + "b\r" + std::string(1, '\0') + "c", {filler + "b"}},
      {std::string(3 * part + 5, 'x') + "\n" + std::string(17, 'y'),
       {std::string(3 * part + 5, 'x'), std::string(17, 'y')}},
  };
  testing::TempDir dir;
  for (const bool open_for_writing : {false, true}) {
    for (const Case& c : cases) {
      testing::WriteWholeFile(dir.File("f"), c.bytes);
      std::optional<std::ofstream> writer;
      if (open_for_writing) writer.emplace(dir.File("f"), std::ios::app);
      LineStore store;
      store.Load(dir.File("f"), nullptr, GetParam());
      EXPECT_EQ(Lines(store), c.lines) << c.bytes.size() << (open_for_writing ? " read" : " mapped");
    }
  }
}

// Large files are indexed in two halves, cut behind the first LF after
// the middle, by two threads; the lines are those of one pass.
TEST_P(LineStoreTest, LargeFilesIndexedInTwoHalves) {
  std::string bytes;
  for (int i = 0; bytes.size() < (size_t{10} << 20); ++i) {
    bytes += std::string(i % 97, 'a' + i % 26) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  const size_t lf_after_middle = bytes.find('\n', bytes.size() / 2);
  struct Case {
    const char* what;
    size_t nul_at;
  };
  const Case cases[] = {
      {"no NUL", std::string::npos},
      {"NUL in the first half", 5},
      {"NUL at the cut", lf_after_middle + 1},
      {"NUL in the second half", bytes.size() - 2},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    std::string text = bytes;
    if (c.nul_at != std::string::npos) text[c.nul_at] = '\0';
    testing::WriteWholeFile(dir.File("f"), text);
    LineStore store;
    store.Load(dir.File("f"), nullptr, GetParam());
    LineStore one_pass;
    one_pass.LoadBytes(text);
    EXPECT_EQ(store.Count(), one_pass.Count()) << c.what;
    EXPECT_EQ(store.TextSize(), one_pass.TextSize()) << c.what;
    EXPECT_TRUE(Lines(store) == Lines(one_pass)) << c.what;
  }
}

TEST_P(LineStoreTest, LoadErrorsNameTheFileAndReason) {
  testing::TempDir dir;
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("missing.txt"), "File not found"},
      {dir.path().string(), "File access denied"},  // a folder
      {"", "File not found"},
  };
  for (const Case& c : cases) {
    LineStore store;
    store.LoadBytes("stale");
    try {
      store.Load(c.name, nullptr, GetParam());
      ADD_FAILURE() << c.name;
    } catch (const LoadError& error) {
      EXPECT_EQ(error.file_name(), c.name);
      EXPECT_EQ(std::string(error.what()), c.reason);
    }
    EXPECT_EQ(store.Count(), 0) << "a failed load leaves the store empty";
  }
}

// Lines first read on several threads at once are all found.
TEST(LineStoreIndexTest, FirstReadsOnSeveralThreads) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += std::to_string(i) + "\r\n";
  LineStore store;
  store.LoadBytes(bytes, LineStore::Index::kWhenFirstRead);
  std::vector<std::future<bool>> readers;
  for (int t = 0; t < 4; ++t) {
    readers.push_back(std::async(std::launch::async, [&store, t] {
      for (int i = t; i < 100000; i += 997) {
        if (store.Line(i) != std::to_string(i)) return false;
      }
      return true;
    }));
  }
  for (auto& reader : readers) EXPECT_TRUE(reader.get());
}

INSTANTIATE_TEST_SUITE_P(StartsFound, LineStoreTest,
                         ::testing::Values(LineStore::Index::kWhenLoaded,
                                           LineStore::Index::kWhenFirstRead),
                         [](const auto& info) {
                           return info.param == LineStore::Index::kWhenLoaded ? "WhenLoaded"
                                                                              : "WhenFirstRead";
                         });

}  // namespace
}  // namespace zestawnica
