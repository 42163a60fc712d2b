#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioAttenuation.h"
#include "platform/audio/AudioEvent.h"
#include "platform/audio/AudioVoice.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class AudioSystem;
struct AudioClip;

// A sound emitter on a scene object: one main clip that play() starts and replaces, plus any number of
// overlapping one-shots. Playback runs on game time, so a sound stops with the time scale at 0. What it
// plays is recorded by the audio system.
//
// The volume heard is volume (times the one-shot scale), clamped to [0, 1], times the distance
// attenuation to the listener mixed by spatialBlend (0: a 2-D sound, distance ignored).
class AudioSource : public Component {
  public:
    static constexpr const char* kTypeName = "AudioSource";
    // Older one-shots are cut off beyond this many at once on one source.
    static constexpr std::size_t kMaxOneShots = 16;
    static constexpr float kMaxPitch = 3.0f;
    static void describe(TypeBuilder<AudioSource>& t);

    ~AudioSource() override;
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

    // Settings. Out-of-range values are clamped; values that are not numbers are ignored with a warning.
    // Changing the clip does not touch what plays; the next play() uses it. Clearing it stops the main
    // sound, so a source left without a clip is never heard playing an old one.
    const std::string& clip() const { return clip_; }
    void setClip(std::string name);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);
    float panStereo() const { return panStereo_; }
    void setPanStereo(float pan);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    // maxDistance is kept at least minDistance.
    void setDistances(float minDistance, float maxDistance);
    AudioRolloff rolloff() const { return rolloff_; }
    void setRolloff(AudioRolloff rolloff) { rolloff_ = rolloff; }

    // Starts the clip from its beginning, replacing the main sound; one-shots go on.
    void play();
    // Plays the clip once the audio clock reaches `audioTime`; a time already past starts it at once. The
    // device is told at once, so it starts on that very sample, not at the next frame.
    void playScheduled(double audioTime);
    // Plays `clip` over whatever plays, at volume × volumeScale. A scale that is not finite (1 / a volume
    // of 0) plays at full volume; a negative one is silent.
    void playOneShot(std::string_view clip, float volumeScale = 1.0f);
    // Ends the main sound, a pending scheduled one and all one-shots.
    void stop();
    void pause();
    void unpause();

    // True while any sound of this source is audible: a clip of length L at pitch p for L / |p| seconds
    // of game time, a looping one until stopped. Paused and not yet started scheduled sounds are not.
    bool isPlaying() const;
    bool isPaused() const;
    bool isScheduled() const { return pending_.has_value(); }
    // Seconds into the main clip.
    double time() const;
    // This source's place among the audio sources of its object.
    int index() const;
    // What the listener hears from this source now, before any one-shot scale.
    float effectiveVolume() const;

  private:
    friend class AudioSystem;

    struct Pending {
        std::string clip;
        double audioTime;
        std::uint64_t voice;  // already handed to the backend
    };

    // Called once per frame by the audio system; false when nothing is left playing or pending.
    bool step(double audioClock);
    // Stops every voice without recording, as when the system goes away.
    void silence();

    AudioSystem* audio();
    const AudioSystem* audio() const { return system_; }
    double now() const;
    bool canPlay(std::string_view what);
    const AudioClip* findClip(std::string_view name);
    AudioVoice& startMain(const AudioClip& clip);
    void startPending();
    void startVoice(const AudioVoice& voice, const AudioClip& clip);
    void endVoice(const AudioVoice& voice);
    void endMain();
    void endPending();
    void releaseEnded();
    void pushToBackend();
    float voiceGain(const AudioVoice& voice) const;
    void record(AudioEventKind kind, const std::string& clip, float volume, double scheduledTime = 0.0);
    const std::string& mainClipName() const;
    void sanitize();

    std::string clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0.0f;
    float panStereo_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloff rolloff_ = AudioRolloff::Inverse;

    AudioSystem* system_ = nullptr;
    bool tracked_ = false;
    std::optional<AudioVoice> main_;
    std::optional<Pending> pending_;
    std::vector<AudioVoice> oneShots_;
};

}  // namespace fl
