/*
 * Keeps a list of the sources that have something to play and steps each of them once per
 * render(), dropping those that report nothing left. A source joins through track(), and its own
 * tracked_ flag mirrors its place in the list, so the two must change together. Listeners wait in
 * the order they were added, and the front one gives the position for distance gain. A silent
 * backend stands in for a null one, so the rest of the code uses backend_ unchecked.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/audio/AudioAttenuation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace fl {

namespace {

std::unique_ptr<AudioBackend> backendFor(Engine& engine) {
    if (engine.options().headless) {
        // Null turns into the silent backend in setBackend(), the same path taken when the SDL
        // device fails to open.
        return nullptr;
    }
    return SdlAudioBackend::open(engine.log());
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : AudioSystem(engine, backendFor(engine)) {}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : time_(engine.time()), log_(engine.log()), clips_(engine.options().assetsDir / "sounds", engine.log()) {
    setBackend(std::move(backend));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // Asks the backend just installed, so it has to follow the assignment.
    clips_.setKeepSamples(backend_->playsSamples());
}

float AudioSystem::spatialGain(const AudioSource& source) const {
    const AudioListener* ears = listener();
    // Written as a negated comparison so that a blend that is not a number also gives a gain of 1.
    if (!(source.spatialBlend() > 0.0f) || ears == nullptr) {
        return 1.0f;
    }
    const float distance = Vector3::distance(source.transform().position(), ears->transform().position());
    return spatialMix(
        distanceAttenuation(distance, source.minDistance(), source.maxDistance(), source.rolloff()),
        source.spatialBlend());
}

void AudioSystem::render() {
    const double clock = audioClock();
    // A source may start a scheduled sound while stepping; it is tracked already, so the list keeps its size.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* source = sources_[i];
        if (source->step(clock)) {
            // Compacts in place and keeps the order: with A, B, C and B finished, C moves to slot
            // 1 and the resize leaves two. Clearing the flag of a dropped source lets a later
            // track() add it again.
            sources_[kept++] = source;
        } else {
            source->tracked_ = false;
        }
    }
    sources_.resize(kept);
}

void AudioSystem::track(AudioSource& source) {
    if (!source.tracked_) {
        source.tracked_ = true;
        sources_.push_back(&source);
    }
}

void AudioSystem::untrack(AudioSource& source) {
    if (source.tracked_) {
        source.tracked_ = false;
        std::erase(sources_, &source);
    }
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) {
        return;
    }
    listeners_.push_back(&listener);
    // A newcomer does not take over; the next in line is used only once the front one is removed.
    if (listeners_.size() > 1) {
        log_.warning("audio: " + std::to_string(listeners_.size()) + " listeners are enabled; the one on " +
                     listeners_.front()->gameObject().name() + " is used");
    }
}

void AudioSystem::removeListener(const AudioListener& listener) {
    std::erase(listeners_, &listener);
}

void AudioSystem::record(const AudioSource& source, AudioEventKind kind, const std::string& clip,
                         float volume, float pitch, double scheduledTime) {
    recorder_.record({time_.frameCount(), time_.gameTime(), source.gameObject().name(), &source.gameObject(),
                      source.index(), clip, volume, pitch, kind, scheduledTime});
}

}  // namespace fl
