#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace fl {

// Lines drawn over the scene for whoever debugs it: colliders, the navigation mesh, sight and shot rays.
// Game code adds segments only while drawing is on (F4 in a window); each stays for its seconds of game
// time, or one frame. Headless nothing is drawn, but the segments are kept the same way.
class DebugLines {
  public:
    struct Segment {
        Vector3 from;
        Vector3 to;
        Color color;
        double until = 0.0;
    };
    static constexpr std::size_t kMaxSegments = 65536;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    void add(const Vector3& from, const Vector3& to, const Color& color, double seconds = 0.0);
    void clear() { segments_.clear(); }
    // Called once a frame with the game clock: what has had its time goes.
    void beginFrame(double now);
    const std::vector<Segment>& segments() const { return segments_; }

  private:
    bool enabled_ = false;
    double now_ = 0.0;
    std::vector<Segment> segments_;
};

}  // namespace fl
