#include "app/window_commands.h"

#include <new>

#include "app/error_box.h"
#include "app/report_place.h"
#include "text/error.h"

namespace zestawnica {

void WindowCommands::Run(const std::function<void()>& command) {
  // The one place where a command's error reaches the user.
  try {
    command();
  } catch (const InOutError& error) {
    desk_.ShowErrorBox(error.what(), error.reason());
  } catch (const Error& error) {
    desk_.ShowErrorBox(error.what(), error.place());
  } catch (const std::bad_alloc&) {
    desk_.ShowErrorBox(kOutOfMemoryText, std::string());
  } catch (const std::exception& error) {
    desk_.ShowErrorBox(error.what(), std::string());
  }
}

void WindowCommands::Read(const std::string& parcels, const std::string& points) {
  // A file that could not be loaded released the rows' dictionaries.
  reading_valid_ = false;
  if (!ReadFiles(data_, front_end_, parcels, points)) return;
  reading_valid_ = true;
  desk_.KeepFilesRead(parcels, points);
}

void WindowCommands::CountAndEnd(const std::optional<std::string>& program_dir, const std::string& parcels_dir) {
  try {
    CountInto(WindowReportTarget(program_dir, parcels_dir));
  } catch (const ReportPlaceError& error) {
    if (!CountElsewhere(error.what(), error.reason())) return;
  } catch (const InOutError& error) {
    if (!CountElsewhere(error.what(), error.reason())) return;
  }
  // The report is told: the run's data goes, and with the window the
  // program ends.
  FreeMemory(data_);
  reading_valid_ = false;
  desk_.EndProgram();
}

void WindowCommands::CountInto(const ReportTarget& target) {
  try {
    RunStatistics(data_, front_end_, target);
  } catch (...) {
    front_end_.HideProgress();
    throw;
  }
}

bool WindowCommands::CountElsewhere(const std::string& message, const std::string& reason) {
  desk_.ShowErrorBox(message, reason);
  const std::string chosen = desk_.AskReportName();
  if (chosen.empty()) return false;
  CountInto(ReportTarget{chosen, -1, chosen});
  return true;
}

}  // namespace zestawnica
