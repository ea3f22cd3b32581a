// The files a report leaves half-made while it is written: its temporary
// file, and the name it created for itself. A program ended by SIGINT,
// SIGTERM or SIGHUP while a report is written removes them before it ends,
// so that nothing is left behind and an earlier report stays as it was.
#ifndef ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_
#define ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_

#include <signal.h>
#include <sys/types.h>

#include <string_view>

namespace zestawnica {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP that remove the
// unfinished report's files and then end the program by the signal, as it
// would have ended; a signal that was ignored when the program started
// stays ignored. A front end calls it once, at its start.
void RemoveUnfinishedReportOnSignals();

// Removes name in the folder open at folder_fd (AT_FDCWD: the working
// folder) when it is still the empty file of device and inode, which a
// report created for itself. Safe in a signal handler.
void RemoveIfStillEmpty(int folder_fd, const char* name, dev_t device, ino_t inode);

// Tells the handlers of the report being written: temp_name in the folder
// open at folder_fd, and created_name there (empty when the report's name
// was not created by it), when it is still the file of device and inode.
// Replaces what was told before.
void PublishUnfinishedReport(int folder_fd, std::string_view temp_name, std::string_view created_name,
                             dev_t device, ino_t inode);

// Tells the handlers that no report is unfinished any more. Called before
// folder_fd is closed.
void WithdrawUnfinishedReport();

// Holds SIGINT, SIGTERM and SIGHUP back on the calling thread while it
// lives: a file created and then published, or renamed and then
// withdrawn, is never caught between the two steps.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld();

 private:
  sigset_t previous_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_
