/*
 * Checks a report's life on disk through real files in a temporary folder: Open, then WriteLine,
 * then either Close or the two steps Finish and Commit. Until the last step, the destination keeps
 * its earlier content while the new text waits in a temporary file beside it. The tests read the
 * destination for content and list the folder for leftovers, after success, a failed write,
 * abandonment and calls made out of order.
 */
#include "report/report_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "text/error.h"
#include "test_support.h"

namespace zestawnica {
namespace {

TEST(ReportFileTest, AppearsOnlyWhenClosed) {
  testing::TempDir dir;
  const std::string path = dir.File("wkz_zestawnica.txt");
  testing::WriteWholeFile(path, "earlier");
  ReportFile report;
  report.Open(path);
  // Pieces are joined with no separator, an empty piece adds nothing and the byte B3 passes
  // unchanged; an empty list still writes a bare CR LF.
  report.WriteLine({"a", "\xB3", ""});
  report.WriteLine({});
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
  report.Close();
  EXPECT_EQ(testing::ReadWholeFile(path), "a\xB3\r\n\r\n");
  EXPECT_EQ(testing::FileNamesIn(dir.path()), std::vector<std::string>{"wkz_zestawnica.txt"});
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

int DiskFull(FileHandle, const char*, size_t, size_t*) { return ENOSPC; }

TEST(ReportFileTest, FailedWriteKeepsTheEarlierReportAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  const std::string path = dir.File("wkz_zestawnica.txt");
  testing::WriteWholeFile(path, "earlier");
  ReportFile report(DiskFull);
  report.Open(path);
  try {
    // The error may surface in WriteLine or only in Close, so both stand inside the try.
    for (int i = 0; i < 100000; ++i) report.WriteLine({"a line that fills the buffer"});
    report.Close();
    FAIL();
  } catch (const InOutError& error) {
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.code(), 101);
  }
  // The report object is still alive here, so the cleanup checked below is done by the failure
  // itself, not by the destructor.
  EXPECT_FALSE(report.is_open());
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
  EXPECT_EQ(testing::FileNamesIn(dir.path()), std::vector<std::string>{"wkz_zestawnica.txt"});
}

// A finished report stays out of place until committed; abandoned before
// that, it leaves the earlier report, or no file where there was none, and
// nothing beside it.
TEST(ReportFileTest, AFinishedReportAppearsOnlyWhenCommitted) {
  for (const bool earlier : {true, false}) {
    for (const bool commit : {true, false}) {
      SCOPED_TRACE(std::string(earlier ? "over an earlier report" : "on a new name") + (commit ? ", committed" : ""));
      testing::TempDir dir;
      const std::string path = dir.File("r.txt");
      if (earlier) testing::WriteWholeFile(path, "earlier");
      {
        ReportFile report;
        report.Open(path);
        report.WriteLine({"new"});
        report.Finish();
        EXPECT_FALSE(report.is_open());
        EXPECT_EQ(testing::ReadWholeFile(path), earlier ? "earlier" : "");
        // On a new name the count is also two, since Open has already put an empty file there.
        EXPECT_EQ(testing::FileNamesIn(dir.path()).size(), 2u) << "the finished temporary file waits beside the name";
        // Without Commit, the destructor at the end of this block must clean up, so the folder is
        // checked after it.
        if (commit) report.Commit();
      }
      if (commit || earlier) {
        EXPECT_EQ(testing::ReadWholeFile(path), commit ? "new\r\n" : "earlier");
        EXPECT_EQ(testing::FileNamesIn(dir.path()), std::vector<std::string>{"r.txt"});
      } else {
        EXPECT_TRUE(testing::FileNamesIn(dir.path()).empty());
      }
    }
  }
  ReportFile unfinished;
  unfinished.Open(testing::TempDir().File("x"));
  EXPECT_THROW(unfinished.Commit(), InOutError) << "committed before finished";
}

TEST(ReportFileTest, AbandonedReportLeavesNothing) {
  testing::TempDir dir;
  {
    ReportFile report;
    report.Open(dir.File("r.txt"));
    report.WriteLine({"x"});
  }
  EXPECT_TRUE(testing::FileNamesIn(dir.path()).empty());
}

TEST(ReportFileTest, NotOpenIsError103) {
  ReportFile report;
  try {
    report.WriteLine({"x"});
    FAIL();
  } catch (const InOutError& error) {
    // The code is set even though Open was never called; for Close only the exception type is
    // checked.
    EXPECT_EQ(error.code(), kFileNotOpen);
  }
  EXPECT_THROW(report.Close(), InOutError);
}

}  // namespace
}  // namespace zestawnica
