#pragma once

namespace fl {

// Paces fixed game frames to real time. Real time goes in; out comes how many frames of `step` seconds
// are due. When the machine falls far behind, the debt beyond `maxFramesAtOnce` is dropped and the game
// slows down rather than stalling to catch up; the frames themselves never change length, so the game
// runs as it does headless.
class FrameClock {
  public:
    explicit FrameClock(double step, int maxFramesAtOnce = 4);

    int advance(double realSeconds);
    // Real seconds until the next frame is due.
    double untilNextFrame() const { return step_ - owed_; }
    double step() const { return step_; }

  private:
    double step_;
    int maxFrames_;
    double owed_ = 0.0;
};

}  // namespace fl
