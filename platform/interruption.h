// Interruptions that end the program by default while it writes its
// reports: on POSIX the signals SIGINT, SIGTERM, SIGHUP and SIGPIPE; on
// Windows Ctrl+C, Ctrl+Break, closing the console window and shutting
// down, which Windows tells on a thread of their own (a user logging off
// is no interruption: the system ends that user's programs itself).
#ifndef ZESTAWNICA_PLATFORM_INTERRUPTION_H_
#define ZESTAWNICA_PLATFORM_INTERRUPTION_H_

namespace zestawnica {

// Installs handlers of every interruption that call on_interruption and
// then end the program as the interruption would have ended it; one that
// was ignored when the program started stays ignored. on_interruption does
// only what a signal handler may. A front end calls it once, at its start.
void CallOnInterruption(void (*on_interruption)());

// What the command-line tool makes of a reader that closes its pipe early
// (`| head`): the end of the tool, quietly, as it ends coreutils, even where
// whoever started it ignored the signal; and of a file-size limit: a
// failed write, told with its reason, rather than the end on the spot.
void SetCommandLineSignals();

// Holds the interruptions back on the calling thread while it lives (the
// outermost of nested holds counts): a file created and then published, or
// renamed and then withdrawn, is never caught between the two steps.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  ~EndingSignalsHeld();
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_PLATFORM_INTERRUPTION_H_
