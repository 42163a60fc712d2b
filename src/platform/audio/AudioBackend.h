#pragma once

#include <cstdint>

namespace fl {

struct AudioClip;

// What an output device needs to start one sound.
struct AudioVoiceStart {
    std::uint64_t voice = 0;
    const AudioClip* clip = nullptr;
    float gain = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;  // -1 left, 0 centre, 1 right
    bool loop = false;
    double startClock = 0.0;  // the audio-clock second to start at; one already past means now
};

// Where sounds go. The game's own playback state (what plays, for how long) lives in the audio sources
// and runs on game time; a backend only mirrors it to a device and owns the audio clock.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Whether clips must carry their samples for this backend.
    virtual bool playsSamples() const = 0;
    // Seconds of sound output so far; it stands still while nothing is being output.
    virtual double clock() const = 0;
    virtual void start(const AudioVoiceStart& voice) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void setPaused(std::uint64_t voice, bool paused) = 0;
    virtual void update(std::uint64_t voice, float gain, float pitch, float pan) = 0;
};

}  // namespace fl
