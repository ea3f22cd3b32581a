// Progress of a long operation, shown by the front end's progress bar.
#ifndef ZESTAWNICA_LOAD_PROGRESS_H_
#define ZESTAWNICA_LOAD_PROGRESS_H_

#include <cstdint>

namespace zestawnica {

// The front end's progress bar.
class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  virtual void ShowProgress() = 0;
  virtual void HideProgress() = 0;
  virtual void SetProgressMinimum(int32_t minimum) = 0;
  virtual void SetProgressMaximum(int32_t maximum) = 0;
  virtual void SetProgressPosition(int32_t position) = 0;
  // Called every few hundredths of a second while a command waits on work
  // whose progress it cannot tell (a file loading on another thread), so
  // that a window keeps painting. By default nothing.
  virtual void StillWorking() {}
};

// Forwards a range and positions to a ProgressBar, passing a position on
// only when it moves the bar by a visible step (a thousandth of the range),
// so that reporting every record costs one comparison. The range may be
// wider than the bar's 32 bits (a file of some GiB): the bar is then given
// the range and positions divided by a power of two that fits them.
class Progress {
 public:
  // Reports to bar, which must outlive this object; nullptr reports nothing.
  explicit Progress(ProgressBar* bar) : bar_(bar) { Rescale(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show() {
    if (bar_ != nullptr) bar_->ShowProgress();
  }
  void Hide() {
    if (bar_ != nullptr) bar_->HideProgress();
  }
  void SetMinimum(int64_t minimum);
  void SetMaximum(int64_t maximum);

  // Moves the bar to position when that is a visible change.
  void SetPosition(int64_t position) {
    if (position >= next_ || position < shown_) Forward(position);
  }

 private:
  void Forward(int64_t position);
  // Sets the step and the bar's scale for the range; returns whether the
  // scale changed, so that both ends must be told to the bar again.
  bool Rescale();
  // value on the bar's scale.
  int32_t Scaled(int64_t value) const;

  ProgressBar* bar_;
  int64_t minimum_ = 0;
  int64_t maximum_ = 100;
  int scale_shift_ = 0;  // the bar shows values divided by 2^scale_shift_
  int64_t step_ = 1;
  int64_t shown_ = 0;
  int64_t next_ = 0;  // the least position that moves the bar forward
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_LOAD_PROGRESS_H_
