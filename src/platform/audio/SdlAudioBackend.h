#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace fl {

class Log;

// Sound through the SDL audio device: a callback on SDL's audio thread mixes the active voices into
// stereo float frames. Calls from the game thread take the device lock; the clock is the count of frames
// handed to the device.
class SdlAudioBackend final : public AudioBackend {
  public:
    static constexpr int kWantedRate = 48000;
    static constexpr int kBufferFrames = 512;

    // nullptr, after a warning, when there is no usable device. The driver is SDL's choice (the
    // SDL_AUDIODRIVER variable may name one, such as "dummy" or "disk").
    static std::unique_ptr<SdlAudioBackend> open(Log& log);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int rate() const { return rate_; }

    bool playsSamples() const override { return true; }
    double clock() const override;
    void start(const AudioVoiceStart& voice) override;
    void stop(std::uint64_t voice) override;
    void setPaused(std::uint64_t voice, bool paused) override;
    void update(std::uint64_t voice, float gain, float pitch, float pan) override;
    // Voices the mixer still holds.
    std::size_t voiceCount();

  private:
    SdlAudioBackend() = default;
    static void fill(void* self, std::uint8_t* stream, int bytes);

    // Holds the device lock for its lifetime, keeping the callback out.
    class Lock {
      public:
        explicit Lock(std::uint32_t device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        std::uint32_t device_;
    };

    std::uint32_t device_ = 0;
    int rate_ = kWantedRate;
    AudioMixer mixer_{kWantedRate};
    std::atomic<std::uint64_t> frames_{0};
};

}  // namespace fl
