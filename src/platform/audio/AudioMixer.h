#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace fl {

// Mixes the sounding voices into interleaved stereo float frames at the device's rate. It knows nothing
// of threads: the device backend calls it under its lock. Clip frames are read at |pitch| × clip rate /
// device rate per output frame with linear interpolation; mono clips go to both sides, and of clips with
// more channels the first two are used. Paused voices and voices at pitch 0 (game time stopped) are
// silent and keep their place. The sum is clamped to [-1, 1].
class AudioMixer {
  public:
    explicit AudioMixer(int deviceRate);

    int rate() const { return rate_; }
    void setRate(int deviceRate);
    // Output frames mixed so far: the audio clock in frames.
    std::uint64_t framesMixed() const { return mixed_; }
    std::size_t voiceCount() const { return voices_.size(); }
    bool contains(std::uint64_t voice) const;

    // A clip without samples is not started.
    void start(const AudioVoiceStart& start);
    void stop(std::uint64_t voice);
    void setPaused(std::uint64_t voice, bool paused);
    void update(std::uint64_t voice, float gain, float pitch, float pan);

    // Overwrites `out` (2 floats a frame) with the next frames; voices that end are dropped.
    void mix(std::span<float> out);

  private:
    struct Voice {
        std::uint64_t id = 0;
        std::shared_ptr<const std::vector<std::int16_t>> samples;
        int channels = 1;
        std::size_t frames = 0;
        double clipRate = 0.0;
        double position = 0.0;  // in clip frames
        float gain = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool paused = false;
        std::uint64_t startFrame = 0;  // output frame it is heard from
    };

    Voice* find(std::uint64_t voice);
    // Adds `voice` into `out` from output frame `first`; false once it has ended.
    bool mixVoice(Voice& voice, std::span<float> out, std::size_t first) const;

    int rate_;
    std::uint64_t mixed_ = 0;
    std::vector<Voice> voices_;
};

}  // namespace fl
