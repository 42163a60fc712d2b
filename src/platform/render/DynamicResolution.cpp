/*
 * Measures processor use over spans of wall time and moves the scale one step per span; the first
 * call only starts a span.
 */
#include "platform/render/DynamicResolution.h"

#include <algorithm>

namespace fl {

float DynamicResolution::frame(double wallSeconds, double processorSeconds, bool late) {
    if (spanWall_ < 0.0) {
        spanWall_ = wallSeconds;
        spanProcessor_ = processorSeconds;
        return scale_;
    }
    lateInSpan_ = lateInSpan_ || late;
    const double wall = wallSeconds - spanWall_;
    if (wall < settings_.span) {
        return scale_;
    }
    const double cores = (processorSeconds - spanProcessor_) / wall;
    // One late frame is enough to shrink. With the defaults, 0.6 processor seconds in 0.5 is 1.2
    // cores, between 1.05 and 1.4, so the scale holds.
    if (lateInSpan_ || cores > settings_.budgetCores) {
        scale_ = std::max(settings_.minimum, scale_ * settings_.step);
    } else if (cores < settings_.budgetCores * settings_.roomToGrow) {
        scale_ = std::min(1.0f, scale_ / settings_.step);
    }
    spanWall_ = wallSeconds;
    spanProcessor_ = processorSeconds;
    lateInSpan_ = false;
    return scale_;
}

}  // namespace fl
