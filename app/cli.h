// The command-line tool: the statistics run for scripts and batches.
#ifndef ZESTAWNICA_APP_CLI_H_
#define ZESTAWNICA_APP_CLI_H_

#include <ostream>
#include <string>
#include <vector>

namespace zestawnica {

// Exit statuses of the command-line tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a file not loaded, a failed run
inline constexpr int kExitUsage = 2;    // options that cannot be followed

// Runs the tool with args (without the program name), printing the list
// and messages to out and err in UTF-8; a report given as "-" goes to
// standard output. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_CLI_H_
