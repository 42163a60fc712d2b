/*
 * Plays a component's sounds by tracking voices on game time and mirroring them to the audio
 * backend under the same ids. A source holds one main voice or one pending scheduled sound, plus a
 * limited number of one-shots beside them. Playback calls check that the source may play, find the
 * clip, then change the voices. step() promotes a due pending sound, drops ended voices and pushes
 * gain, pitch and pan. Plays, stops, pauses and volume changes are also recorded as events.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"

namespace fl {

namespace {

// The one-shot scale may be 1 / volume; on a silent source that is not finite and means "full volume".
float clampedGain(float volume, float scale) {
    // Volume 0.25 with scale 4 gives exactly 1; volume 0 with an infinite scale gives a value that
    // is not a number, caught below.
    const float gain = volume * scale;
    if (!std::isfinite(gain)) {
        return 1.0f;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    // These fields bind straight to the members and bypass the setters' checks, which is why
    // sanitize() exists.
    t.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .field("spatialBlend", &AudioSource::spatialBlend_)
        .field("panStereo", &AudioSource::panStereo_)
        .field("minDistance", &AudioSource::minDistance_)
        .field("maxDistance", &AudioSource::maxDistance_)
        .field("rolloffMode", &AudioSource::rolloff_)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unpause);
}

AudioSource::~AudioSource() {
    if (system_ != nullptr) {
        // The backend holds its own voices, so they must be stopped before this object goes.
        // Unlike stop(), this records no event.
        silence();
        system_->untrack(*this);
    }
}

void AudioSource::onCreated() {
    system_ = engine().system<AudioSystem>();
    sanitize();
}

void AudioSource::onEnabled() {
    // This runs on each enabling, not just the first.
    if (playOnAwake_ && !clip_.empty()) {
        play();
    }
}

void AudioSource::onDisabled() {
    stop();
}

void AudioSource::sanitize() {
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    pitch_ = std::clamp(pitch_, -kMaxPitch, kMaxPitch);
    spatialBlend_ = std::clamp(spatialBlend_, 0.0f, 1.0f);
    panStereo_ = std::clamp(panStereo_, -1.0f, 1.0f);
    minDistance_ = std::max(minDistance_, 0.0f);
    // This relies on minDistance_ having been corrected on the line before.
    maxDistance_ = std::max(maxDistance_, minDistance_);
    if (rolloff_ != AudioRolloff::Inverse && rolloff_ != AudioRolloff::Linear) {
        rolloff_ = AudioRolloff::Inverse;
    }
}

AudioSystem* AudioSource::audio() {
    if (system_ == nullptr) {
        system_ = engine().system<AudioSystem>();
    }
    return system_;
}

double AudioSource::now() const {
    return engine().time().gameTime();
}

// ---- settings

void AudioSource::setClip(std::string name) {
    clip_ = std::move(name);
    // Only an empty name stops the main or scheduled sound; another name leaves it playing and
    // applies from the next play. One-shots go on either way.
    if (clip_.empty() && (main_ || pending_)) {
        // Name and volume are taken first, as a copy, because mainClipName() returns a reference
        // into the voice about to be ended.
        const std::string was = mainClipName();
        const float volume = effectiveVolume();
        endMain();
        endPending();
        record(AudioEventKind::Stop, was, volume);
    }
}

void AudioSource::setVolume(float volume) {
    // std::clamp() would let such a value through, since its comparisons all come out false.
    if (std::isnan(volume)) {
        engine().log().warning("audio: ignored a volume that is not a number on " + gameObject().name());
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume == volume_) {
        return;
    }
    volume_ = volume;
    pushToBackend();
    record(AudioEventKind::Volume, mainClipName(), effectiveVolume());
}

void AudioSource::setPitch(float pitch) {
    if (std::isnan(pitch)) {
        engine().log().warning("audio: ignored a pitch that is not a number on " + gameObject().name());
        return;
    }
    pitch = std::clamp(pitch, -kMaxPitch, kMaxPitch);
    if (pitch == pitch_) {
        return;
    }
    pitch_ = pitch;
    const double t = now();
    if (main_) {
        main_->setPitch(pitch_, t);
    }
    for (AudioVoice& v : oneShots_) {
        v.setPitch(pitch_, t);
    }
    pushToBackend();
}

void AudioSource::setLoop(bool loop) {
    // Dropping an ended main voice first keeps a later switch to looping from applying to a
    // finished sound.
    releaseEnded();
    loop_ = loop;
    if (main_) {
        main_->setLoop(loop_, now());
    }
}

void AudioSource::setSpatialBlend(float blend) {
    if (!std::isnan(blend)) {
        spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
    }
}

void AudioSource::setPanStereo(float pan) {
    // Sounding voices get the new pan at the next step(), not at once.
    if (!std::isnan(pan)) {
        panStereo_ = std::clamp(pan, -1.0f, 1.0f);
    }
}

void AudioSource::setDistances(float minDistance, float maxDistance) {
    if (std::isnan(minDistance) || std::isnan(maxDistance)) {
        return;
    }
    minDistance_ = std::max(minDistance, 0.0f);
    maxDistance_ = std::max(maxDistance, minDistance_);
}

// ---- playback

bool AudioSource::canPlay(std::string_view what) {
    // An object about to be destroyed is refused silently, while a disabled source gets a warning.
    if (gameObject().isPendingDestroy()) {
        return false;
    }
    if (!enabled() || !gameObject().activeInHierarchy()) {
        engine().log().warning("audio: cannot " + std::string(what) + " on the disabled source of " +
                               gameObject().name());
        return false;
    }
    return true;
}

const AudioClip* AudioSource::findClip(std::string_view name) {
    // Each way of starting a sound passes through here, and audio() fills system_. That is why
    // code working on an existing voice uses system_ without a null check.
    AudioSystem* sys = audio();
    if (sys == nullptr) {
        engine().log().warning("audio: no audio system; " + gameObject().name() + " stays silent");
        return nullptr;
    }
    if (name.empty()) {
        engine().log().warning("audio: the source on " + gameObject().name() + " has no clip");
        return nullptr;
    }
    return sys->clips().find(name);
}

void AudioSource::play() {
    if (!canPlay("play")) {
        return;
    }
    // The clip is looked up before anything is ended, so a missing clip leaves the current sound
    // playing.
    if (const AudioClip* clip = findClip(clip_)) {
        endPending();
        startMain(*clip);
        record(AudioEventKind::Play, clip->name, effectiveVolume());
    }
}

void AudioSource::playScheduled(double audioTime) {
    if (!canPlay("schedule a sound")) {
        return;
    }
    const AudioClip* clip = findClip(clip_);
    if (clip == nullptr) {
        return;
    }
    // Ending both here, as play() does in its own way, keeps main_ and pending_ from being set
    // together.
    endMain();
    endPending();
    pending_ = Pending{clip->name, audioTime, system_->newVoiceId()};
    // The backend gets the sound ahead of time with its clock time, so the start does not depend
    // on when step() next runs.
    system_->backend().start(
        {pending_->voice, clip, effectiveVolume(), pitch_, panStereo_, loop_, audioTime});
    system_->track(*this);
    record(AudioEventKind::Schedule, clip->name, effectiveVolume(), audioTime);
    // A time already past, such as 2.0 when the clock shows 2.5, becomes the main voice at once
    // and records a Play right after the Schedule. The negated test treats a time that is not a
    // number the same way.
    if (!(audioTime > system_->audioClock())) {
        startPending();
    }
}

void AudioSource::startPending() {
    // Copied because the reset destroys the original. Only the clip's name was kept, so the clip
    // is looked up afresh.
    const Pending due = *pending_;
    pending_.reset();
    const AudioClip* clip = system_->clips().find(due.clip);
    if (clip == nullptr) {
        // The backend was given this voice when it was scheduled, so it has to be told to drop it.
        system_->backend().stop(due.voice);
        return;
    }
    // The voice id is reused and the backend is not started again, since it already has this sound
    // under that id.
    main_.emplace(due.voice, clip->name, clip->length, loop_, pitch_, 1.0f, now());
    record(AudioEventKind::Play, clip->name, effectiveVolume());
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    if (!canPlay("play a one-shot")) {
        return;
    }
    const AudioClip* clip = findClip(clipName);
    if (clip == nullptr) {
        return;
    }
    // Ended one-shots are released first so that they do not count towards the limit; if it is
    // still reached, the oldest gives way.
    releaseEnded();
    if (oneShots_.size() >= kMaxOneShots) {
        endVoice(oneShots_.front());
        oneShots_.erase(oneShots_.begin());
    }
    const AudioVoice& voice = oneShots_.emplace_back(system_->newVoiceId(), clip->name, clip->length, false,
                                                     pitch_, volumeScale, now());
    startVoice(voice, *clip);
    record(AudioEventKind::OneShot, clip->name, voiceGain(voice));
}

void AudioSource::stop() {
    // With finished voices gone, a source that has already fallen silent records no Stop.
    releaseEnded();
    if (!main_ && !pending_ && oneShots_.empty()) {
        return;
    }
    const std::string clip = mainClipName();
    const float volume = effectiveVolume();
    silence();
    record(AudioEventKind::Stop, clip, volume);
}

void AudioSource::pause() {
    const double t = now();
    bool paused = false;
    const auto pauseVoice = [&](AudioVoice& v) {
        // Only sounding voices are paused, and one event covers them all. A pending sound is not
        // paused and still starts at its time.
        if (v.sounding(t)) {
            v.pause(t);
            system_->backend().setPaused(v.id(), true);
            paused = true;
        }
    };
    if (main_) {
        pauseVoice(*main_);
    }
    std::for_each(oneShots_.begin(), oneShots_.end(), pauseVoice);
    if (paused) {
        record(AudioEventKind::Pause, mainClipName(), effectiveVolume());
    }
}

void AudioSource::unpause() {
    const double t = now();
    bool resumed = false;
    const auto resumeVoice = [&](AudioVoice& v) {
        if (v.paused()) {
            v.resume(t);
            system_->backend().setPaused(v.id(), false);
            resumed = true;
        }
    };
    if (main_) {
        resumeVoice(*main_);
    }
    std::for_each(oneShots_.begin(), oneShots_.end(), resumeVoice);
    if (resumed) {
        record(AudioEventKind::Unpause, mainClipName(), effectiveVolume());
    }
}

// ---- state

bool AudioSource::isPlaying() const {
    const double t = now();
    // A scheduled sound that has not started does not count as playing.
    return (main_ && main_->sounding(t)) || std::any_of(oneShots_.begin(), oneShots_.end(),
                                                        [t](const AudioVoice& v) { return v.sounding(t); });
}

bool AudioSource::isPaused() const {
    return (main_ && main_->paused()) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [](const AudioVoice& v) { return v.paused(); });
}

double AudioSource::time() const {
    return main_ ? main_->position(now()) : 0.0;
}

int AudioSource::index() const {
    int index = 0;
    // Only audio sources are counted: in the order Image, AudioSource, Text, AudioSource, the last
    // one has index 1.
    for (const auto& c : gameObject().components()) {
        if (c.get() == this) {
            return index;
        }
        if (dynamic_cast<const AudioSource*>(c.get()) != nullptr) {
            ++index;
        }
    }
    return index;
}

float AudioSource::effectiveVolume() const {
    return volume_ * (system_ != nullptr ? system_->spatialGain(*this) : 1.0f);
}

float AudioSource::voiceGain(const AudioVoice& voice) const {
    // The scale is clamped before distance is applied: volume 0.5, scale 4 and spatial gain 0.25
    // give 0.25, not 0.5, so a large scale cannot cancel the distance.
    return clampedGain(volume_, voice.scale()) * (system_ != nullptr ? system_->spatialGain(*this) : 1.0f);
}

const std::string& AudioSource::mainClipName() const {
    // The main voice comes first, then the pending sound, the newest one-shot and finally the
    // configured clip. The reference may point into a voice, so copy it before ending any.
    if (main_) {
        return main_->clip();
    }
    if (pending_) {
        return pending_->clip;
    }
    return oneShots_.empty() ? clip_ : oneShots_.back().clip();
}

// ---- voices and the backend

AudioVoice& AudioSource::startMain(const AudioClip& clip) {
    endMain();
    main_.emplace(system_->newVoiceId(), clip.name, clip.length, loop_, pitch_, 1.0f, now());
    startVoice(*main_, clip);
    return *main_;
}

void AudioSource::startVoice(const AudioVoice& voice, const AudioClip& clip) {
    // The start time is left at its default of 0, which the backend takes as now.
    system_->backend().start({voice.id(), &clip, voiceGain(voice), pitch_, panStereo_, voice.loop()});
    system_->track(*this);
}

void AudioSource::endVoice(const AudioVoice& voice) {
    system_->backend().stop(voice.id());
}

void AudioSource::endMain() {
    if (main_) {
        endVoice(*main_);
        main_.reset();
    }
}

void AudioSource::endPending() {
    if (pending_) {
        system_->backend().stop(pending_->voice);
        pending_.reset();
    }
}

void AudioSource::silence() {
    endMain();
    endPending();
    for (const AudioVoice& v : oneShots_) {
        endVoice(v);
    }
    oneShots_.clear();
}

void AudioSource::releaseEnded() {
    const double t = now();
    if (main_ && main_->ended(t)) {
        // Game time decides the end, and the device may lag behind it, so the backend voice is
        // stopped too.
        endMain();
    }
    std::erase_if(oneShots_, [&](const AudioVoice& v) {
        if (!v.ended(t)) {
            return false;
        }
        endVoice(v);
        return true;
    });
}

void AudioSource::pushToBackend() {
    if (system_ == nullptr) {
        return;
    }
    if (main_) {
        system_->backend().update(main_->id(), voiceGain(*main_), pitch_, panStereo_);
    }
    if (pending_) {
        // A pending voice is refreshed as well, since its gain was computed when it was scheduled
        // and the device may begin it before the next step().
        system_->backend().update(pending_->voice, effectiveVolume(), pitch_, panStereo_);
    }
    for (const AudioVoice& v : oneShots_) {
        system_->backend().update(v.id(), voiceGain(v), pitch_, panStereo_);
    }
}

bool AudioSource::step(double audioClock) {
    // Promotion comes first so that a sound that has just become due is updated in this same step.
    if (pending_ && !(pending_->audioTime > audioClock)) {
        startPending();
    }
    releaseEnded();
    pushToBackend();
    // False means nothing is left to follow; a paused voice still counts if it has not ended.
    return main_ || pending_ || !oneShots_.empty();
}

void AudioSource::record(AudioEventKind kind, const std::string& clip, float volume, double scheduledTime) {
    // Without an audio system the event is dropped. The pitch recorded is the source's current
    // one.
    if (AudioSystem* sys = audio()) {
        sys->record(*this, kind, clip, volume, pitch_, scheduledTime);
    }
}

}  // namespace fl
