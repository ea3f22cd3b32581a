#include "load/progress.h"

#include <algorithm>
#include <limits>

namespace zestawnica {

void Progress::SetMinimum(int32_t minimum) {
  minimum_ = minimum;
  if (bar_ != nullptr) bar_->SetProgressMinimum(minimum);
  Rescale();
}

void Progress::SetMaximum(int32_t maximum) {
  maximum_ = maximum;
  if (bar_ != nullptr) bar_->SetProgressMaximum(maximum);
  Rescale();
}

void Progress::Rescale() {
  step_ = std::max<int64_t>(1, (static_cast<int64_t>(maximum_) - minimum_) / 1000);
  if (bar_ == nullptr) {
    // Without a bar no position is passed on: SetPosition costs a compare.
    next_ = std::numeric_limits<int64_t>::max();
    shown_ = std::numeric_limits<int64_t>::min();
    return;
  }
  // The next position reported is shown, whatever it is.
  next_ = std::numeric_limits<int64_t>::min();
}

void Progress::Forward(int64_t position) {
  shown_ = position;
  next_ = position + step_;
  if (bar_ != nullptr) {
    bar_->SetProgressPosition(static_cast<int32_t>(
        std::clamp<int64_t>(position, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max())));
  }
}

}  // namespace zestawnica
