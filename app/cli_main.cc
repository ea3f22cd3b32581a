#include <csignal>
#include <string>
#include <vector>

#include "app/cli.h"
#include "platform/console.h"
#include "platform/console_main.h"
#include "report/unfinished_report.h"

int zestawnica::ConsoleMain(std::vector<std::string> args) {
  // A reader that closes the pipe early (`| head`) ends the tool quietly,
  // by the signal, as it ends coreutils, also where the signal was ignored
  // by whoever started it; the handler below removes the unfinished
  // reports first.
  std::signal(SIGPIPE, SIG_DFL);
  // A file-size limit fails the write, which removes the unfinished report
  // and names the reason, rather than ending the tool on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  RemoveUnfinishedReportOnSignals();
  return RunCli(args, TextStream(StandardStream::kOutput), TextStream(StandardStream::kError),
                ProgressDisplay{.err_is_terminal = IsTerminal(StandardStream::kError),
                                .out_is_terminal = IsTerminal(StandardStream::kOutput)});
}
