/*
 * Keeps a list of timed segments that add fills and beginFrame prunes against the game clock.
 */
#include "platform/render/DebugLines.h"

#include <algorithm>

namespace fl {

void DebugLines::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        segments_.clear();
    }
}

void DebugLines::add(const Vector3& from, const Vector3& to, const Color& color, double seconds) {
    if (!enabled_ || segments_.size() >= kMaxSegments) {
        return;
    }
    segments_.push_back({from, to, color, now_ + seconds});
}

void DebugLines::beginFrame(double now) {
    now_ = now;
    // Strictly less: a zero-second segment added at 10.0 stays until a frame begins after 10.0.
    std::erase_if(segments_, [now](const Segment& s) { return s.until < now; });
}

}  // namespace fl
