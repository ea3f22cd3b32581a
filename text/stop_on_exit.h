// Telling a helper thread to stop when the scope that waits for it is left.
#ifndef ZESTAWNICA_TEXT_STOP_ON_EXIT_H_
#define ZESTAWNICA_TEXT_STOP_ON_EXIT_H_

#include <atomic>

namespace zestawnica {

// Sets a flag when it goes, so that a thread watching it stops early when
// an error leaves the scope that waits for it.
class StopOnExit {
 public:
  explicit StopOnExit(std::atomic<bool>& stop) : stop_(stop) {}
  StopOnExit(const StopOnExit&) = delete;
  StopOnExit& operator=(const StopOnExit&) = delete;
  ~StopOnExit() { stop_ = true; }

 private:
  std::atomic<bool>& stop_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_STOP_ON_EXIT_H_
