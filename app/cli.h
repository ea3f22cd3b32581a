// The command-line tool: the statistics run for scripts and batches.
#ifndef ZESTAWNICA_APP_CLI_H_
#define ZESTAWNICA_APP_CLI_H_

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace zestawnica {

// Exit statuses of the command-line tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a file not loaded, a failed run
inline constexpr int kExitUsage = 2;    // options that cannot be followed

// Where the tool shows the progress of a run: one line on the error stream,
// when that is a terminal, once a run has lasted a while; never when the
// report itself goes to a terminal, where the line would stand in its way.
struct ProgressDisplay {
  bool err_is_terminal = false;
  std::chrono::milliseconds after{500};
  // Whether standard output is a terminal: a report written there is also
  // written in UTF-8, unless --encoding says otherwise.
  bool out_is_terminal = false;
};

// Runs the tool with args (without the program name), printing the list
// and messages to out and err in UTF-8; a report given as "-" goes to
// standard output, in UTF-8 when that is a terminal and --encoding does not
// say otherwise. Unless --quiet, shows its progress as display says, the
// line cleared before anything else is written to err. What cannot be
// written to out (a full disk, a closed pipe) fails the run. Returns the
// exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const ProgressDisplay& display = {});

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_CLI_H_
