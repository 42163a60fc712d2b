/*
 * Records what it is told instead of playing it, so a test can move the clock by hand and inspect
 * the result. A started voice goes into both live and started; stopping it removes it from live
 * only. Moving now ends no voice by itself.
 */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace fl::test {

// A device whose clock the test sets, keeping the voices it was told about.
class FakeAudioBackend final : public AudioBackend {
  public:
    struct Voice {
        AudioVoiceStart start;
        float gain = 0.0f;
        bool paused = false;
    };

    double now = 0.0;
    std::map<std::uint64_t, Voice> live;
    std::vector<AudioVoiceStart> started;

    bool playsSamples() const override { return false; }
    double clock() const override { return now; }
    void start(const AudioVoiceStart& v) override {
        started.push_back(v);
        live[v.voice] = Voice{v, v.gain, false};
    }
    void stop(std::uint64_t voice) override { live.erase(voice); }
    void setPaused(std::uint64_t voice, bool paused) override { live[voice].paused = paused; }
    // Keeps the gain only, and ignores a voice that is not live.
    void update(std::uint64_t voice, float gain, float, float) override {
        if (auto it = live.find(voice); it != live.end()) {
            it->second.gain = gain;
        }
    }
};

}  // namespace fl::test
