#include "platform/interruption.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace zestawnica {
namespace {

// Whether signal is blocked on this thread.
bool Blocked(int signal) {
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

// Holds nest: an inner one ending keeps the outer one's signals held, and
// the outermost ending gives back the mask from before it, a signal the
// thread blocked itself still blocked.
TEST(InterruptionPosixTest, NestedHoldsEndWithTheOutermost) {
  sigset_t blocked_before;
  sigemptyset(&blocked_before);
  sigaddset(&blocked_before, SIGUSR1);
  sigset_t saved;
  ::pthread_sigmask(SIG_BLOCK, &blocked_before, &saved);
  {
    const EndingSignalsHeld outer;
    {
      const EndingSignalsHeld inner;
      EXPECT_TRUE(Blocked(SIGINT));
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) EXPECT_TRUE(Blocked(signal)) << signal;
  }
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) EXPECT_FALSE(Blocked(signal)) << signal;
  EXPECT_TRUE(Blocked(SIGUSR1));
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace
}  // namespace zestawnica
