// The window's two commands, "Czytaj" and "Statystyka", as every window
// runs them: the state of the last reading, the errors told in a box, and
// a report that cannot be written where it goes kept elsewhere.
#ifndef ZESTAWNICA_APP_WINDOW_COMMANDS_H_
#define ZESTAWNICA_APP_WINDOW_COMMANDS_H_

#include <functional>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/front_end.h"
#include "app/working_data.h"

namespace zestawnica {

// What the commands need of a window beyond its FrontEnd. Texts and names
// are UTF-8.
class CommandDesk {
 public:
  virtual ~CommandDesk() = default;

  // Shows the error box with message and, on a line of its own when not
  // empty, reason, and waits.
  virtual void ShowErrorBox(const std::string& message, const std::string& reason) = 0;
  // Asks in a save dialog "Zapisz raport jako…", starting in the user's
  // documents, for the report's name. Returns it, empty when cancelled.
  virtual std::string AskReportName() = 0;
  // Remembers parcels and points, as they were just read, for the next start.
  virtual void KeepFilesRead(const std::string& parcels, const std::string& points) = 0;
  // Ends the program once the running command returns.
  virtual void EndProgram() = 0;
};

class WindowCommands {
 public:
  WindowCommands(WorkingData& data, FrontEnd& front_end, CommandDesk& desk)
      : data_(data), front_end_(front_end), desk_(desk) {}

  // Runs command; an error it throws is told in the error box, after which
  // the window goes on waiting.
  void Run(const std::function<void()>& command);

  // "Czytaj": reads the files named parcels and points (as the commands
  // load them) and, when both are read, remembers them.
  void Read(const std::string& parcels, const std::string& points);

  // "Statystyka": writes the report where WindowReportTarget
  // (app/report_place.h) puts it for program_dir and parcels_dir; where no
  // folder takes it, or it cannot be written there, tells why and asks for
  // another name (cancelled, the window goes on waiting). Once the report
  // is told, frees the run's data and ends the program.
  void CountAndEnd(const std::optional<std::string>& program_dir, const std::string& parcels_dir);

  // Whether the last "Czytaj" read both files: until then nothing may reach
  // the rows' dictionaries.
  bool reading_valid() const { return reading_valid_; }
  // Whether "Statystyka" may run: a valid reading with a ticked row.
  bool CanCount() const { return reading_valid_ && data_.catalogue.AnyTicked(); }

 private:
  // Writes the report to target; on failure the progress bar goes, since a
  // full bar would read as success.
  void CountInto(const ReportTarget& target);
  // Tells message and reason, then writes the report where the user says.
  // Returns false when the user cancels.
  bool CountElsewhere(const std::string& message, const std::string& reason);

  WorkingData& data_;
  FrontEnd& front_end_;
  CommandDesk& desk_;
  bool reading_valid_ = false;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_WINDOW_COMMANDS_H_
