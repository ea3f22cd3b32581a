#include <unistd.h>

#include <csignal>
#include <iostream>

#include "app/cli.h"
#include "report/unfinished_report.h"

int main(int argc, char** argv) {
  // A reader that closes the pipe early (`| head`) ends the tool quietly,
  // by the signal, as it ends coreutils, also where the signal was ignored
  // by whoever started it; the handler below removes the unfinished
  // reports first.
  std::signal(SIGPIPE, SIG_DFL);
  // A file-size limit fails the write, which removes the unfinished report
  // and names the reason, rather than ending the tool on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  zestawnica::RemoveUnfinishedReportOnSignals();
  return zestawnica::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                            zestawnica::ProgressDisplay{.err_is_terminal = ::isatty(STDERR_FILENO) != 0,
                                                        .out_is_terminal = ::isatty(STDOUT_FILENO) != 0});
}
