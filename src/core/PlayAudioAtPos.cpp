/*
 * Plays a clip at a world position on a temporary object that destroys itself once its source
 * stops playing. PlayClipAt builds the object, starts the source and gives its handle to a
 * component whose update watches for the end.
 */
#include "core/PlayAudioAtPos.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

AudioSource* PlayAudioAtPos::PlayClipAt(World& world, std::string_view clip, const Vector3& pos, float vol,
                                        float blend, float pitch, float minDist, float maxDist) {
    if (clip.empty()) {
        return nullptr;
    }
    GameObject& holder = world.createObject("One shot audio");
    holder.transform().setPosition(pos);
    AudioSource* source = holder.addComponent<AudioSource>();
    // The sound is started by the explicit play below, once clip, volume, pitch and distances are
    // set.
    source->setPlayOnAwake(false);
    source->setClip(std::string(clip));
    source->setVolume(vol);
    source->setSpatialBlend(blend);
    source->setPitch(pitch);
    source->setDistances(minDist, maxDist);
    source->play();
    holder.addComponent<PlayAudioAtPos>()->source_ = Handle<AudioSource>(source);
    // Good only until the holder is destroyed, so a caller must not keep the bare pointer.
    return source;
}

// A clip that could not be found plays nothing, so its holder goes at the first update as well.
void PlayAudioAtPos::update() {
    const AudioSource* source = source_.get();
    if (source == nullptr || !source->isPlaying()) {
        world().destroy(gameObject());
    }
}

}  // namespace fl
