#include "platform/temporary_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "test_support.h"

namespace zestawnica {
namespace {

// What another writer puts into the file by its name is read back whole,
// from any offset, and the end reads as nothing.
TEST(TemporaryFilesTest, AFileWrittenByItsNameReadsBack) {
  TemporaryFile file;
  ASSERT_EQ(file.Create(), 0);
  const std::string bytes = std::string("zażółć\0gęślą\r\n", 18) + std::string(100'000, 'x');
  {
    std::ofstream writer(file.name(), std::ios::binary | std::ios::trunc);
    writer << bytes;
    ASSERT_TRUE(writer.flush());
  }
  std::string read;
  std::string block(4096, '\0');
  for (size_t got = 1; got != 0;) {
    ASSERT_EQ(file.ReadAt(read.size(), block.data(), block.size(), &got), 0);
    read.append(block.data(), got);
  }
  EXPECT_EQ(read, bytes);
  size_t got = 1;
  ASSERT_EQ(file.ReadAt(3, block.data(), 4, &got), 0);
  EXPECT_EQ(std::string(block.data(), got), std::string("\xBC\xC3\xB3\xC5", 4));
  ASSERT_EQ(file.ReadAt(bytes.size() + 10, block.data(), 4, &got), 0);
  EXPECT_EQ(got, 0u);
}

// Every file made has a name of its own.
TEST(TemporaryFilesTest, FilesMadeTogetherHaveTheirOwnNames) {
  TemporaryFile first;
  TemporaryFile second;
  ASSERT_EQ(first.Create(), 0);
  ASSERT_EQ(second.Create(), 0);
  EXPECT_NE(first.name(), second.name());
}

constexpr int kAny = -1;

TEST(TemporaryFilesTest, FoldersThatTakeNoFilesTellWhy) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("plain"), "");
  const struct {
    std::string folder;
    int err;  // kAny: an error, which one being the system's choice
  } cases[] = {
      {dir.path().string(), 0},
      {"", 0},  // the working folder of the tests
      {TemporaryFolder(), 0},
      {dir.File("missing"), ENOENT},
      {dir.File("plain"), kAny},  // a file is no folder
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    const int err = CheckCanCreateFiles(test.folder);
    if (test.err == kAny) {
      EXPECT_NE(err, 0);
    } else {
      EXPECT_EQ(err, test.err);
    }
  }
  uint64_t free = 0;
  EXPECT_EQ(FreeBytesIn(dir.path().string(), &free), 0);
  EXPECT_GT(free, 0u);
  EXPECT_EQ(FreeBytesIn(dir.File("missing"), &free), ENOENT);
}

}  // namespace
}  // namespace zestawnica
