#include <unistd.h>

#include <csignal>
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
  // A closed pipe on the report's way out is a write error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return zestawnica::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                            zestawnica::ProgressDisplay{.err_is_terminal = ::isatty(STDERR_FILENO) != 0,
                                                        .out_is_terminal = ::isatty(STDOUT_FILENO) != 0});
}
