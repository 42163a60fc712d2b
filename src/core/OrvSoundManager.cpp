/*
 * Plays named interface effects and background music through two audio sources on one object, and
 * answers as the game's sound service. Creation claims the single instance, registers the service
 * and looks up the clips; the sources are taken at start or by the first play call, whichever
 * comes first. A play call puts a clip on its source and reads the saved switch just before
 * playing. The switches are static and kept in the preference store, so they can be read and set
 * without an instance.
 */
#include "core/OrvSoundManager.h"

#include <algorithm>

#include "core/GameConfiguration.h"
#include "core/ServiceSlot.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void OrvSoundManager::describe(TypeBuilder<OrvSoundManager>& t) {
    t.field("_Clip_Btnclick", &OrvSoundManager::_Clip_Btnclick)
        .field("audioClips", &OrvSoundManager::audioClips)
        .method("PlayBtnClickSound", &OrvSoundManager::PlayBtnClickSound)
        .method("PlaySound", &OrvSoundManager::playSoundNamed)
        .method("PlayBGMusic", &OrvSoundManager::playMusicNamed)
        .method("StopBgMusic", &OrvSoundManager::StopBgMusic);
}

OrvSoundManager* OrvSoundManager::Instance() {
    return SingleInstance<OrvSoundManager>::get();
}

void OrvSoundManager::onCreated() {
    // The claim comes first: a copy that loses it returns before it can register as the service,
    // survive scene loads or look up clips.
    if (!SingleInstance<OrvSoundManager>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    ServiceSlot<SoundService>::provide(*this, *this);
    gameObject().surviveSceneLoads();
    isFromAwake = true;
    loadClips();
}

void OrvSoundManager::onStarted() {
    takeSources();
}

void OrvSoundManager::onDestroyed() {
    // Clears the slot only while it still points at this object, so a destroyed second copy leaves
    // the first one's registration in place.
    ServiceSlot<SoundService>::withdraw(*this);
    SingleInstance<OrvSoundManager>::release(*this);
}

void OrvSoundManager::loadClips() const {
    AudioSystem* audio = engine().system<AudioSystem>();
    if (audio == nullptr) {
        return;
    }
    if (!_Clip_Btnclick.empty()) {
        audio->clips().find(_Clip_Btnclick);
    }
    for (const std::string& name : audioClips) {
        audio->clips().find(name);
    }
}

bool OrvSoundManager::takeSources() {
    if (!sourcesTaken_) {
        // Set before the search, so an object short of sources logs its error once and later calls
        // only test the handles. With a single source effects still play, while music calls return
        // early.
        sourcesTaken_ = true;
        const std::vector<AudioSource*> sources = gameObject().getComponents<AudioSource>();
        if (sources.size() < 2) {
            engine().log().error("OrvSoundManager on " + gameObject().name() +
                                 " needs two audio sources (effects, then music); it has " +
                                 std::to_string(sources.size()));
        }
        if (!sources.empty()) {
            _audioSourceSFX = Handle<AudioSource>(sources[0]);
        }
        if (sources.size() > 1) {
            _audioSourceMusic = Handle<AudioSource>(sources[1]);
        }
    }
    return _audioSourceSFX.get() != nullptr && _audioSourceMusic.get() != nullptr;
}

void OrvSoundManager::missing(const char* text, std::string_view name) const {
    Log& log = engine().log();
    log.warning(text);
    log.warning("OrvSoundManager: no clip for \"" + std::string(name) + "\"");
}

const std::string* OrvSoundManager::findClip(std::string_view name) const {
    const auto found = std::find(audioClips.begin(), audioClips.end(), name);
    // The pointer leads into audioClips, so it holds only until that vector changes.
    return found == audioClips.end() ? nullptr : &*found;
}

void OrvSoundManager::PlayBtnClickSound() {
    takeSources();
    AudioSource* sfx = _audioSourceSFX.get();
    if (sfx == nullptr) {
        return;
    }
    sfx->setClip({});
    sfx->setClip(_Clip_Btnclick);
    if (_Clip_Btnclick.empty()) {
        missing(kSfxMissing, "the button click");
        return;
    }
    if (isSoundON()) {
        sfx->play();
    }
}

void OrvSoundManager::PlaySound(std::string_view fileName) {
    takeSources();
    AudioSource* sfx = _audioSourceSFX.get();
    if (sfx == nullptr) {
        return;
    }
    // Emptied before the lookup, so a name without a clip leaves no earlier effect on the source.
    sfx->setClip({});
    const std::string* clip = findClip(fileName);
    if (clip == nullptr) {
        missing(kSfxMissing, fileName);
        return;
    }
    sfx->setClip(*clip);
    if (isSoundON()) {
        sfx->play();
    }
}

void OrvSoundManager::PlayBGMusic(std::string_view fileName) {
    takeSources();
    AudioSource* music = _audioSourceMusic.get();
    if (music == nullptr) {
        return;
    }
    // Unlike an effect, an unknown track leaves the source's present clip in place, and that one
    // plays. The warning comes only when the source holds no clip at all.
    if (const std::string* clip = findClip(fileName)) {
        music->setClip(*clip);
    }
    if (music->clip().empty()) {
        missing(kMusicMissing, fileName);
    } else if (isMusicON()) {
        music->play();
    }
    // Undoes the zero volume that StopBgMusic leaves; without it the next track would play
    // silently.
    music->setVolume(1.0f);
}

void OrvSoundManager::StopBgMusic() {
    takeSources();
    if (AudioSource* music = _audioSourceMusic.get()) {
        music->stop();
        music->setVolume(0.0f);
    }
}

bool OrvSoundManager::isSoundON() {
    return GameConfiguration::GetSwitchValue(KEY_isSoundON, 1) == 1;
}

bool OrvSoundManager::isMusicON() {
    return GameConfiguration::GetSwitchValue(KEY_isMusicON, 1) == 1;
}

void OrvSoundManager::setSoundValue(int value) {
    GameConfiguration::SetIntegerKeyValue(KEY_isSoundON, value);
}

void OrvSoundManager::setMusicValue(int value) {
    GameConfiguration::SetIntegerKeyValue(KEY_isMusicON, value);
}

}  // namespace fl
