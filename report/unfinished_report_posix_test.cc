#include "report/unfinished_report.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "report/report_file.h"
#include "test_support.h"

namespace zestawnica {
namespace {

// The signal the report's first write is interrupted by.
int ending_signal = 0;

int InterruptedWrite(FileHandle, const char*, size_t, size_t*) {
  ::raise(ending_signal);
  return EINTR;
}

// A program ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE while it writes
// its reports (one finished and waiting for the other, which is being
// written) leaves every earlier report as it was, or no file where there
// was none, and ends as the signal ends a program; a signal that was
// ignored stays ignored.
TEST(UnfinishedReportTest, EndingSignalsRemoveEveryUnfinishedReport) {
  for (const bool earlier : {true, false}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
      SCOPED_TRACE(std::to_string(signal) + (earlier ? " over earlier reports" : " on new names"));
      testing::TempDir dir;
      const std::string path = dir.File("report");
      const std::string list_path = dir.File("list");
      if (earlier) {
        testing::WriteWholeFile(path, "earlier");
        testing::WriteWholeFile(list_path, "earlier list");
      }
      const pid_t child = ::fork();
      if (child == 0) {
        RemoveUnfinishedReportOnSignals();
        ending_signal = signal;
        ReportFile report;
        report.Open(path);
        ReportFile list(InterruptedWrite);
        list.Open(list_path);
        report.WriteLine({"new"});
        report.Finish();
        list.WriteLine({"new"});
        list.Close();
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      std::vector<std::string> left;
      for (const auto& item : std::filesystem::directory_iterator(dir.path())) left.push_back(item.path().filename());
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, earlier ? (std::vector<std::string>{"list", "report"}) : std::vector<std::string>{});
      if (earlier) {
        EXPECT_EQ(testing::ReadWholeFile(path), "earlier");
        EXPECT_EQ(testing::ReadWholeFile(list_path), "earlier list");
      }
    }
  }

  // Ignored by whoever started the program, SIGINT stays ignored.
  testing::TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGINT, SIG_IGN);
    RemoveUnfinishedReportOnSignals();
    ::raise(SIGINT);
    ::_exit(7);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

}  // namespace
}  // namespace zestawnica
