#pragma once

namespace fl {

// Picks the fraction of the screen's size the 3-D view is drawn at, as phone games keep within their
// processor budget: over each span of wall time it compares the processor time the process used (the
// software rasteriser's threads included) with the budget. Over budget, or with frames falling behind the
// clock, the view is drawn a step smaller, down to `minimum`; well under it, a step larger again, up to
// full size. The interface is never scaled.
class DynamicResolution {
  public:
    struct Settings {
        double budgetCores = 1.4;
        double span = 0.5;  // seconds of wall time between decisions
        float step = 0.85f;
        float minimum = 0.5f;
        double roomToGrow = 0.75;  // grows only when under this share of the budget
    };

    DynamicResolution() = default;
    explicit DynamicResolution(Settings settings) : settings_(settings) {}

    // After each frame: the wall and processor clocks now (seconds) and whether the frame fell behind.
    // Returns the scale to draw at.
    float frame(double wallSeconds, double processorSeconds, bool late);
    float scale() const { return scale_; }

  private:
    Settings settings_;
    float scale_ = 1.0f;
    double spanWall_ = -1.0;
    double spanProcessor_ = 0.0;
    bool lateInSpan_ = false;
};

}  // namespace fl
