/*
 * Passes 64-bit progress on to a bar that takes 32-bit values, shifting bounds and positions right
 * by one common amount. A change of either bound recomputes that shift and the step between shown
 * positions.
 */
#include "load/progress.h"

#include <algorithm>
#include <limits>

namespace zestawnica {

void Progress::SetMinimum(int64_t minimum) {
  minimum_ = minimum;
  const bool rescaled = Rescale();
  if (bar_ == nullptr) return;
  bar_->SetProgressMinimum(Scaled(minimum_));
  // The bar still holds the maximum in the old scale.
  if (rescaled) bar_->SetProgressMaximum(Scaled(maximum_));
}

void Progress::SetMaximum(int64_t maximum) {
  maximum_ = maximum;
  const bool rescaled = Rescale();
  if (bar_ == nullptr) return;
  if (rescaled) bar_->SetProgressMinimum(Scaled(minimum_));
  bar_->SetProgressMaximum(Scaled(maximum_));
}

int32_t Progress::Scaled(int64_t value) const {
  // A position may lie outside the bounds that the shift was chosen for.
  return static_cast<int32_t>(std::clamp<int64_t>(value >> scale_shift_, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool Progress::Rescale() {
  // At least 1, so that next_ moves on even for an empty range.
  step_ = std::max<int64_t>(1, (maximum_ - minimum_) / 1000);
  const int old_shift = scale_shift_;
  // Counting from 0 lets the shift shrink again; a maximum of 3221225472 needs 1, giving
  // 1610612736.
  scale_shift_ = 0;
  constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
  while ((maximum_ >> scale_shift_) > kLargest || (minimum_ >> scale_shift_) < -kLargest) ++scale_shift_;
  if (bar_ == nullptr) {
    // Without a bar no position is passed on: SetPosition costs a compare.
    next_ = std::numeric_limits<int64_t>::max();
    shown_ = std::numeric_limits<int64_t>::min();
  } else {
    // The next position reported is shown, whatever it is.
    next_ = std::numeric_limits<int64_t>::min();
  }
  return scale_shift_ != old_shift;
}

void Progress::Forward(int64_t position) {
  shown_ = position;
  next_ = position + step_;
  if (bar_ != nullptr) bar_->SetProgressPosition(Scaled(position));
}

}  // namespace zestawnica
