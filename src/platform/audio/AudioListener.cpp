/*
 * Adds the listener to the audio system when enabled and removes it when disabled or destroyed;
 * without that system, these steps do nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"

namespace fl {

AudioListener::~AudioListener() {
    if (system_ != nullptr) {
        system_->removeListener(*this);
    }
}

void AudioListener::onEnabled() {
    system_ = engine().system<AudioSystem>();
    if (system_ != nullptr) {
        system_->addListener(*this);
    }
}

void AudioListener::onDisabled() {
    if (system_ != nullptr) {
        system_->removeListener(*this);
    }
}

}  // namespace fl
