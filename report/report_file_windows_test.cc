// The report file on Windows: what another program's hold on the earlier
// report does to putting the new one in its place.
#include "report/report_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows_support.h"
#include "test_support.h"
#include "text/error.h"

namespace zestawnica {
namespace {

// A program that opens the earlier report during the run and lets no one
// remove it keeps the report from being put in place: that is told as the
// file being in use, the earlier report stays and nothing is left beside
// it.
TEST(ReportFileWindowsTest, AReportHeldOpenWhileWrittenStaysAndIsToldOf) {
  testing::TempDir dir;
  const std::string path = dir.File("r.txt");
  testing::WriteWholeFile(path, "earlier");
  ReportFile report;
  report.Open(path);
  report.WriteLine({"new"});
  const OwnedHandle reader(::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(reader.valid());
  try {
    report.Close();
    FAIL() << "put in place over a held file";
  } catch (const InOutError& error) {
    EXPECT_EQ(error.reason(), SystemErrorReason(kFileInUse));
  }
  EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
  EXPECT_EQ(testing::FileNamesIn(dir.path()), std::vector<std::string>{"r.txt"});
}

}  // namespace
}  // namespace zestawnica
