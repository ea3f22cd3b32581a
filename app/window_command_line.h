// The window program's command line: zestawnica [PARCELS [POINTS]], or
// --help, or --version.
#ifndef ZESTAWNICA_APP_WINDOW_COMMAND_LINE_H_
#define ZESTAWNICA_APP_WINDOW_COMMAND_LINE_H_

#include <QString>
#include <QStringList>

namespace zestawnica {

// What the command line asks for.
struct WindowCommandLine {
  enum class Action { kOpen, kHelp, kVersion, kUsageError };
  Action action = Action::kOpen;
  QStringList files;  // for kOpen: the files to fill the fields with
  QString error;      // for kUsageError: what is wrong, in Polish
};

// The help text, in Polish, and the version line.
extern const char* const kWindowHelp;
QString WindowVersion();

// Reads args, the words after the program's name. The toolkit's own
// options (-platform NAME, -style=NAME, --reverse...), which it takes
// itself, are passed by; --help (-h) and --version (-V) are answered
// whatever else is given; "--" ends the options; any other word that
// starts with "-" is a usage error. Every file is kept, in order: the
// window takes those it has fields for.
WindowCommandLine ParseWindowCommandLine(const QStringList& args);

// The line for standard error about a file given on the command line for
// which the window has no field left.
QString IgnoredFileLine(const QString& file);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_WINDOW_COMMAND_LINE_H_
