// The files the reports of a run leave half-made while they are written:
// each one's temporary file, and the name it created for itself. A program
// ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE while its reports are written
// removes them all before it ends, so that nothing is left behind and every
// earlier report stays as it was.
#ifndef ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_
#define ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_

#include <signal.h>
#include <sys/types.h>

#include <string_view>

namespace zestawnica {

// Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGPIPE that remove
// every unfinished report's files and then end the program by the signal, as it
// would have ended; a signal that was ignored when the program started
// stays ignored. A front end calls it once, at its start.
void RemoveUnfinishedReportOnSignals();

// Removes name in the folder open at folder_fd (AT_FDCWD: the working
// folder) when it is still the empty file of device and inode, which a
// report created for itself. Safe in a signal handler.
void RemoveIfStillEmpty(int folder_fd, const char* name, dev_t device, ino_t inode);

// The most reports the handlers know of at once: a run writes three at
// most (the report, the list of records to fix, a workbook saved beside).
inline constexpr int kMostUnfinishedReports = 8;

// Tells the handlers of one more report being written: temp_name in the
// folder open at folder_fd, and created_name there (empty when the
// report's name was not created by it), when it is still the file of
// device and inode. Returns the entry to withdraw it by, or -1 when
// kMostUnfinishedReports are told already (a signal then leaves this
// one's files). Call it with the ending signals held (EndingSignalsHeld).
int PublishUnfinishedReport(int folder_fd, std::string_view temp_name, std::string_view created_name,
                            dev_t device, ino_t inode);

// Tells the handlers that the report of entry (-1: none) is unfinished no
// more. Called before its folder_fd is closed, with the ending signals
// held.
void WithdrawUnfinishedReport(int entry);

// Holds SIGINT, SIGTERM, SIGHUP and SIGPIPE back on the calling thread while it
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
