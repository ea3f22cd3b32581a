#include "platform/interruption.h"

#include <signal.h>

#include <cerrno>

namespace zestawnica {

namespace {

// The signals that end a program by default and that a person, a session
// or a reader that went away sends while a report is written.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void (*interruption_handler)() = nullptr;

// The holds this thread is inside, and the signal mask from before the
// outermost.
thread_local int holds = 0;
thread_local sigset_t mask_before_holds;

void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  interruption_handler();
  errno = saved_errno;
  // The handler was reset to the default on entry: the signal, raised
  // again, ends the program as it would have without the handler.
  ::raise(signal);
}

}  // namespace

void CallOnInterruption(void (*on_interruption)()) {
  interruption_handler = on_interruption;
  for (const int signal : kEndingSignals) {
    struct sigaction action = {};
    if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = OnEndingSignal;
    action.sa_flags = SA_RESETHAND;
    // Another ending signal waits until the handler is done.
    sigemptyset(&action.sa_mask);
    for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

void SetCommandLineSignals() {
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_IGN);
}

EndingSignalsHeld::EndingSignalsHeld() {
  if (holds++ > 0) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &mask_before_holds);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  if (--holds > 0) return;
  ::pthread_sigmask(SIG_SETMASK, &mask_before_holds, nullptr);
}

}  // namespace zestawnica
