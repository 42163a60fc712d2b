#pragma once

#include <cstdint>

namespace fl {

// The game's clocks. Game time is scaled by the time scale and stops at 0; real time always runs.
class Time {
  public:
    static constexpr float kDefaultFixedStep = 0.02f;

    void beginFrame(float realSeconds);
    // The scene clock reads 0 in the first frame after a scene load.
    void resetSceneClock() { sceneClockPending_ = true; }

    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    double timeSinceSceneLoad() const { return sceneClockPending_ ? 0.0 : gameTime_ - sceneStart_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float smoothDeltaTime() const { return smoothDelta_; }
    std::uint64_t frameCount() const { return frameCount_; }

    // Whether the coming frames are drawn; a windowed run skips drawing the frames it runs only to catch
    // up. Every frame counts as drawn until told otherwise.
    void setFrameDrawn(bool drawn) { frameDrawn_ = drawn; }
    // Frames drawn per second of real time, over the last half second.
    double drawnFramesPerSecond() const { return drawnRate_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDelta_; }
    void setFixedDeltaTime(float seconds);

    // Physics steps consume the scaled frame time in fixed slices.
    bool takeFixedStep();
    double fixedTime() const { return fixedTime_; }

  private:
    static constexpr double kRateWindow = 0.5;
    void countDrawnFrame();

    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double sceneStart_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    float smoothDelta_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDelta_ = kDefaultFixedStep;
    std::uint64_t frameCount_ = 0;
    int stepsThisFrame_ = 0;
    bool sceneClockPending_ = true;
    bool frameDrawn_ = true;
    bool rateWindowOpen_ = false;
    bool rateMeasured_ = false;
    double rateWindowStart_ = 0.0;
    int drawnInWindow_ = 0;
    double drawnRate_ = 0.0;
};

}  // namespace fl
