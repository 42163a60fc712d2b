#pragma once

#include <cstdint>
#include <string>

namespace fl {

// The playback state of one sound in game time: how far into its clip it is and whether it has ended.
// The position is worked out from the game time it is asked at, so it is exact anywhere in a frame and
// does not depend on when the audio system runs.
class AudioVoice {
  public:
    // Floating-point frame times must not leave a sound running for one extra frame.
    static constexpr double kEndTolerance = 1e-6;

    // `scale` multiplies the source's volume (one-shots); the voice plays at |pitch| clip seconds per
    // game second, so a pitch of 0 holds it where it is.
    AudioVoice(std::uint64_t id, std::string clip, double length, bool loop, float pitch, float scale,
               double now);

    std::uint64_t id() const { return id_; }
    const std::string& clip() const { return clip_; }
    double length() const { return length_; }
    bool loop() const { return loop_; }
    float scale() const { return scale_; }
    bool paused() const { return paused_; }

    // Seconds into the clip; wraps when looping, stays at the end once ended.
    double position(double now) const;
    bool ended(double now) const;
    bool sounding(double now) const { return !paused_ && !ended(now); }

    void setPitch(float pitch, double now);
    // Turning looping off lets the sound finish its current pass.
    void setLoop(bool loop, double now);
    void pause(double now);
    void resume(double now);

  private:
    double played(double now) const;  // clip seconds since the start, not wrapped
    void rebase(double now);

    std::uint64_t id_;
    std::string clip_;
    double length_;
    bool loop_;
    float speed_;
    float scale_;
    bool paused_ = false;
    double base_ = 0.0;  // clip seconds played up to since_
    double since_;
};

}  // namespace fl
