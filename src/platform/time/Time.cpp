#include "platform/time/Time.h"

namespace fl {

namespace {
// Past this many physics steps in one frame the rest of the backlog is dropped, so a long stall cannot
// make every later frame slower still.
constexpr int kMaxStepsPerFrame = 8;
constexpr float kSmoothing = 0.2f;
}  // namespace

void Time::beginFrame(float realSeconds) {
    if (realSeconds < 0.0f) {
        realSeconds = 0.0f;
    }
    unscaledDelta_ = realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    realTime_ += realSeconds;
    gameTime_ += deltaTime_;
    if (sceneClockPending_) {
        sceneStart_ = gameTime_;
        sceneClockPending_ = false;
    }
    smoothDelta_ = frameCount_ == 0 ? deltaTime_ : smoothDelta_ + (deltaTime_ - smoothDelta_) * kSmoothing;
    fixedAccumulator_ += deltaTime_;
    stepsThisFrame_ = 0;
    ++frameCount_;
    if (frameDrawn_) {
        countDrawnFrame();
    }
}

// Until the first half second is full the rate is taken over what there is, then once per window.
void Time::countDrawnFrame() {
    if (!rateWindowOpen_) {
        rateWindowOpen_ = true;
        rateWindowStart_ = realTime_;
        drawnInWindow_ = 0;
        return;
    }
    ++drawnInWindow_;
    const double span = realTime_ - rateWindowStart_;
    if (span <= 0.0) {
        return;
    }
    if (span >= kRateWindow || !rateMeasured_) {
        drawnRate_ = static_cast<double>(drawnInWindow_) / span;
    }
    if (span >= kRateWindow) {
        rateMeasured_ = true;
        rateWindowStart_ = realTime_;
        drawnInWindow_ = 0;
    }
}

void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) {
        fixedDelta_ = seconds;
    }
}

bool Time::takeFixedStep() {
    if (timeScale_ <= 0.0f || fixedAccumulator_ + 1e-9 < fixedDelta_) {
        return false;
    }
    if (stepsThisFrame_ >= kMaxStepsPerFrame) {
        fixedAccumulator_ = 0.0;
        return false;
    }
    fixedAccumulator_ -= fixedDelta_;
    fixedTime_ += fixedDelta_;
    ++stepsThisFrame_;
    return true;
}

}  // namespace fl
