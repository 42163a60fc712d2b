/*
 * Derives a sound's position from the clip seconds banked in base_ plus the game time since since_
 * multiplied by the speed, so nothing has to tick. A change of pitch, looping or pause first banks
 * what has been played, so the new setting counts only from that moment.
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace fl {

AudioVoice::AudioVoice(std::uint64_t id, std::string clip, double length, bool loop, float pitch, float scale,
                       double now)
    : id_(id),
      clip_(std::move(clip)),
      length_(std::max(length, 0.0)),
      loop_(loop),
      speed_(std::fabs(pitch)),
      scale_(scale),
      since_(now) {}

double AudioVoice::played(double now) const {
    if (paused_) {
        return base_;
    }
    // With base_ 2, since_ 10 and speed 1.5, asking at 14 gives 8; position() in a looping
    // 5-second clip then gives 3.
    return base_ + std::max(now - since_, 0.0) * speed_;
}

void AudioVoice::rebase(double now) {
    base_ = played(now);
    // Drops whole passes, so 12 seconds into a 5-second loop becomes 2, and turning looping off
    // leaves 3 seconds to play instead of ending at once.
    if (loop_ && length_ > 0.0) {
        base_ = std::fmod(base_, length_);
    }
    since_ = now;
}

double AudioVoice::position(double now) const {
    const double p = played(now);
    if (length_ <= 0.0) {
        return 0.0;
    }
    return loop_ ? std::fmod(p, length_) : std::min(p, length_);
}

bool AudioVoice::ended(double now) const {
    return !loop_ && played(now) >= length_ - kEndTolerance;
}

void AudioVoice::setPitch(float pitch, double now) {
    rebase(now);
    speed_ = std::fabs(pitch);
}

void AudioVoice::setLoop(bool loop, double now) {
    rebase(now);
    loop_ = loop;
}

void AudioVoice::pause(double now) {
    rebase(now);
    paused_ = true;
}

void AudioVoice::resume(double now) {
    if (paused_) {
        paused_ = false;
        since_ = now;
    }
}

}  // namespace fl
