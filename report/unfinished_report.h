// The files the reports of a run leave half-made while they are written:
// each one's temporary file, and the name it created for itself. A program
// ended by an interruption (platform/interruption.h) while its reports are
// written removes them all before it ends, so that nothing is left behind
// and every earlier report stays as it was.
#ifndef ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_
#define ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_

#include "platform/interruption.h"
#include "platform/output_file.h"

namespace zestawnica {

// Installs the handlers of the interruptions that remove every unfinished
// report's files and then end the program as it would have ended; an
// interruption that was ignored when the program started stays ignored. A
// front end calls it once, at its start.
void RemoveUnfinishedReportOnSignals();

// The most reports the handlers know of at once: a run writes three at
// most (the report, the list of records to fix, a workbook saved beside),
// and the workbook's library a temporary file.
inline constexpr int kMostUnfinishedReports = 8;

// Tells the handlers of one more report being written, by what it leaves
// should it not be finished. Returns the entry to withdraw it by, or -1
// when kMostUnfinishedReports are told already (an interruption then
// leaves this one's files). Call it with the ending signals held
// (EndingSignalsHeld).
int PublishUnfinishedReport(const Leftovers& leftovers);

// Tells the handlers that the report of entry (-1: none) is unfinished no
// more. Called before its folder is closed, with the ending signals held.
void WithdrawUnfinishedReport(int entry);

}  // namespace zestawnica

#endif  // ZESTAWNICA_REPORT_UNFINISHED_REPORT_H_
