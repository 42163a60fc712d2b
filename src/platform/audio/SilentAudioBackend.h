#pragma once

#include "platform/audio/AudioBackend.h"

namespace fl {

// Headless output: nothing is heard and the audio clock stays at 0, so a run is the same on every machine.
class SilentAudioBackend final : public AudioBackend {
  public:
    bool playsSamples() const override { return false; }
    double clock() const override { return 0.0; }
    void start(const AudioVoiceStart&) override {}
    void stop(std::uint64_t) override {}
    void setPaused(std::uint64_t, bool) override {}
    void update(std::uint64_t, float, float, float) override {}
};

}  // namespace fl
