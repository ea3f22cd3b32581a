#include "platform/interruption.h"

#include <windows.h>

namespace zestawnica {

namespace {

void (*interruption_handler)() = nullptr;

// Held by a thread inside a hold, and by the handler, which runs on a
// thread of its own while the program goes on: it waits for a hold to end,
// and keeps every later one waiting until the program ends.
SRWLOCK hold = SRWLOCK_INIT;
// The holds this thread is inside.
thread_local int holds = 0;

// Ctrl+C, Ctrl+Break, the console's window closed and the system shutting
// down end a program that handles none of them: what it leaves unfinished
// goes first. A user logging off is told to every console program that
// loads no window library (as the command-line tool loads none), also to
// one that a service started for another user: that one goes on, as if
// nothing was told, and the system itself ends the programs of the user
// who leaves.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_LOGOFF_EVENT) return TRUE;
  ::AcquireSRWLockExclusive(&hold);
  interruption_handler();
  // Ended as the system's own handler ends a program that handles none of
  // them, with the status that tells an interruption. Not left to that
  // handler: Wine's ends the program with 0, which would tell whoever
  // started it that the run succeeded.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void CallOnInterruption(void (*on_interruption)()) {
  interruption_handler = on_interruption;
  // A program started with Ctrl+C ignored is never told of it: it stays
  // ignored.
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// Windows has neither signal: a write to a closed pipe fails, and is told,
// as any failed write.
void SetCommandLineSignals() {}

EndingSignalsHeld::EndingSignalsHeld() {
  if (holds++ == 0) ::AcquireSRWLockExclusive(&hold);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  if (--holds == 0) ::ReleaseSRWLockExclusive(&hold);
}

}  // namespace zestawnica
