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

// Every event of a console ends a program that handles none: Ctrl+C,
// Ctrl+Break, its window closed, the user logging off, the system shutting
// down (the last two reach a program that loads no window library, as the
// command-line tool loads none).
BOOL WINAPI OnConsoleEvent(DWORD) {
  ::AcquireSRWLockExclusive(&hold);
  interruption_handler();
  // Not handled: the system's own handler ends the program, as it would
  // have without this one.
  return FALSE;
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
