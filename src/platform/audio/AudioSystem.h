#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/world/EngineSystem.h"

namespace fl {

class AudioListener;
class AudioSource;
class Engine;
class Log;
class Time;

// Sound for the whole game: the clip library, the listener, the recorder of what sources did and the
// output backend: silent when headless, the SDL audio device otherwise (silent, after a warning, when
// there is none). Sources keep their own playback state on game time; once per
// frame, in the engine's end-of-frame system pass after the late updates, this starts scheduled sounds
// that are due, releases ended ones and passes current gains to the backend.
class AudioSystem : public EngineSystem {
  public:
    // Clips are read from <assets>/sounds/.
    explicit AudioSystem(Engine& engine);
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioClipLibrary& clips() { return clips_; }
    AudioRecorder& recorder() { return recorder_; }
    const AudioRecorder& recorder() const { return recorder_; }
    const Time& time() const { return time_; }
    Log& log() const { return log_; }

    // Seconds of output of the backend; 0 and frozen headless.
    double audioClock() const { return backend_->clock(); }
    AudioBackend& backend() { return *backend_; }
    // Swapped in before anything plays; nullptr means silent.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // The first enabled listener, or nullptr.
    const AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    // A source's distance attenuation mixed by its spatial blend; 1 when there is no listener.
    float spatialGain(const AudioSource& source) const;
    // How many sources have something playing, paused or scheduled.
    std::size_t busySources() const { return sources_.size(); }

    void render() override;

    // Called by sources and listeners.
    std::uint64_t newVoiceId() { return nextVoice_++; }
    void track(AudioSource& source);
    void untrack(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(const AudioListener& listener);
    void record(const AudioSource& source, AudioEventKind kind, const std::string& clip, float volume,
                float pitch, double scheduledTime = 0.0);

  private:
    const Time& time_;
    Log& log_;
    AudioClipLibrary clips_;
    AudioRecorder recorder_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::uint64_t nextVoice_ = 1;
};

}  // namespace fl
