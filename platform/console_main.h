// The entry of a console program: the system's own (main, or wmain on
// Windows) prepares the process and calls the program's body.
#ifndef ZESTAWNICA_PLATFORM_CONSOLE_MAIN_H_
#define ZESTAWNICA_PLATFORM_CONSOLE_MAIN_H_

#include <string>
#include <vector>

namespace zestawnica {

// The program's body, which the program defines: args are its arguments
// in UTF-8, its own name left out; standard input and output carry bytes
// unchanged. Returns the exit status.
int ConsoleMain(std::vector<std::string> args);

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_CONSOLE_MAIN_H_
