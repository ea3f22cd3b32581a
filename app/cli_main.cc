#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/console.h"
#include "platform/console_main.h"
#include "platform/interruption.h"
#include "report/unfinished_report.h"

int zestawnica::ConsoleMain(std::vector<std::string> args) {
  // Set before the handlers, so that a closed pipe removes the unfinished
  // reports too.
  SetCommandLineSignals();
  RemoveUnfinishedReportOnSignals();
  return RunCli(args, TextStream(StandardStream::kOutput), TextStream(StandardStream::kError),
                ProgressDisplay{.err_is_terminal = IsTerminal(StandardStream::kError),
                                .out_is_terminal = IsTerminal(StandardStream::kOutput)});
}
