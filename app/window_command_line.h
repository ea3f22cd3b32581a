// The window program's command line: zestawnica [PARCELS [POINTS]], or
// --help, or --version.
#ifndef ZESTAWNICA_APP_WINDOW_COMMAND_LINE_H_
#define ZESTAWNICA_APP_WINDOW_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace zestawnica {

// What the command line asks for.
struct WindowCommandLine {
  enum class Action { kOpen, kHelp, kVersion, kUsageError };
  Action action = Action::kOpen;
  std::vector<std::string> files;  // for kOpen: the files to fill the fields with
  std::string error;               // for kUsageError: what is wrong, in Polish
};

// The help text, in Polish, and the version line.
extern const char* const kWindowHelp;
std::string WindowVersion();

// Reads args, the words after the program's name (UTF-8). The Qt
// toolkit's own options (-platform NAME, -style=NAME, --reverse...), which
// it takes itself, are passed by; --help (-h) and --version (-V) are answered
// whatever else is given; "--" ends the options; any other word that
// starts with "-" is a usage error. Every file is kept, in order: the
// window takes those it has fields for.
WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& args);

// The line for standard error about a file given on the command line for
// which the window has no field left.
std::string IgnoredFileLine(const std::string& file);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_WINDOW_COMMAND_LINE_H_
