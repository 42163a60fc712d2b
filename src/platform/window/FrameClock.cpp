/*
 * Banks real seconds in owed_ and pays them out as whole steps, keeping the remainder for the next
 * call.
 */
#include "platform/window/FrameClock.h"

#include <cmath>

namespace fl {

FrameClock::FrameClock(double step, int maxFramesAtOnce)
    : step_(std::isfinite(step) && step > 0.0 ? step : 1.0 / 60.0),
      maxFrames_(maxFramesAtOnce > 0 ? maxFramesAtOnce : 1) {}

int FrameClock::advance(double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0) {
        owed_ += realSeconds;
    }
    const double due = std::floor(owed_ / step_ + 1e-9);  // 3 × step is three frames despite rounding
    // With a maximum of 4, 6 due frames return 4 and leave no debt.
    if (due > static_cast<double>(maxFrames_)) {
        owed_ = 0.0;
        return maxFrames_;
    }
    owed_ -= due * step_;
    return static_cast<int>(due);
}

}  // namespace fl
