#include "report/report_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

namespace fs = std::filesystem;

// The names in folder.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReportFileTest, AppearsOnlyWhenClosed) {
  testing::TempDir dir;
  const std::string path = dir.File("wkz_zestawnica.txt");
  testing::WriteWholeFile(path, "earlier");
  ReportFile report;
  report.Open(path);
  report.WriteLine({"a", "\xB3", ""});
  report.WriteLine({});
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
  report.Close();
  EXPECT_EQ(testing::ReadWholeFile(path), "a\xB3\r\n\r\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"wkz_zestawnica.txt"});
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask)) << "not private";
}

// Lines of many times the buffer land in order, whole, between the lines
// written before and after them.
TEST(ReportFileTest, ManyLinesLandInOrder) {
  testing::TempDir dir;
  const std::string path = dir.File("wkz_zestawnica.txt");
  ReportFile report;
  report.Open(path);
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    const std::string number = std::to_string(i);
    report.WriteLine({"line ", number, std::string(i % 50, 'x')});
    expected += "line " + number + std::string(i % 50, 'x') + "\r\n";
  }
  report.WriteLine({"last"});
  report.Close();
  EXPECT_EQ(testing::ReadWholeFile(path), expected + "last\r\n");
}

ssize_t DiskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST(ReportFileTest, FailedWriteKeepsTheEarlierReportAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  const std::string path = dir.File("wkz_zestawnica.txt");
  testing::WriteWholeFile(path, "earlier");
  ReportFile report(DiskFull);
  report.Open(path);
  try {
    for (int i = 0; i < 100000; ++i) report.WriteLine({"a line that fills the buffer"});
    report.Close();
    FAIL();
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.code(), 101);
  }
  EXPECT_FALSE(report.is_open());
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"wkz_zestawnica.txt"});
}

TEST(ReportFileTest, AbandonedReportLeavesNothing) {
  testing::TempDir dir;
  {
    ReportFile report;
    report.Open(dir.File("r.txt"));
    report.WriteLine({"x"});
  }
  EXPECT_TRUE(Names(dir.path()).empty());
}

TEST(ReportFileTest, PathsThatCannotBeCreated) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("file"), "");
  fs::create_directory(dir.File("folder"));
  const std::pair<std::string, std::string> cases[] = {
      {dir.File("missing/r.txt"), "File not found"},
      {dir.File("file/r.txt"), "Invalid filename"},
      {dir.File("folder"), "File access denied"},
  };
  for (const auto& [path, message] : cases) {
    ReportFile report;
    try {
      report.Open(path);
      ADD_FAILURE() << path;
    } catch (const InOutError& error) {
      EXPECT_EQ(std::string(error.what()), message) << path;
    }
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"file", "folder"}));
}

TEST(ReportFileTest, NotOpenIsError103) {
  ReportFile report;
  try {
    report.WriteLine({"x"});
    FAIL();
  } catch (const InOutError& error) {
    EXPECT_EQ(error.code(), kFileNotOpen);
  }
  EXPECT_THROW(report.Close(), InOutError);
}

TEST(ReportFileTest, WritesToADescriptorAndLeavesItOpen) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ReportFile report;
  report.OpenDescriptor(pipe_ends[1]);
  report.WriteLine({"abc"});
  report.Close();
  char buffer[16] = {};
  EXPECT_EQ(::read(pipe_ends[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "abc\r\n");
  EXPECT_EQ(::write(pipe_ends[1], "x", 1), 1) << "still open";
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace zestawnica
