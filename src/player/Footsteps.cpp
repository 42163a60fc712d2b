/*
 * Chooses and plays the player's step sounds through one audio source on this component's own
 * object. onStarted finds or adds that source, and until it has run playClip stays silent.
 * FootstepSfx turns the walker's state into a clip list and a volume, playRandom draws one clip
 * from the list, and playClip plays it. landingClip stands apart: it only returns a clip name and
 * plays nothing.
 */
#include "player/Footsteps.h"

#include "core/GameConfiguration.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/world/GameObject.h"
#include "player/CameraControl.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/InputControl.h"
#include "player/PlayerStatus.h"

namespace fl {

void Footsteps::describe(TypeBuilder<Footsteps>& t) {
    using F = Footsteps;
    t.field("dirtSteps", &F::dirtSteps)
        .field("stoneSteps", &F::stoneSteps)
        .field("grassSteps", &F::grassSteps)
        .field("gravelSteps", &F::gravelSteps)
        .field("sandSteps", &F::sandSteps)
        .field("defaultSteps", &F::defaultSteps)
        .field("woodSteps", &F::woodSteps)
        .field("metalSteps", &F::metalSteps)
        .field("waterSounds", &F::waterSounds)
        .field("climbSounds", &F::climbSounds)
        .field("proneSteps", &F::proneSteps)
        .field("dirtStepVol", &F::dirtStepVol)
        .field("waterSoundVol", &F::waterSoundVol)
        .field("climbSoundVol", &F::climbSoundVol)
        .field("proneStepVol", &F::proneStepVol)
        .field("dirtLand", &F::dirtLand)
        .field("metalLand", &F::metalLand)
        .field("woodLand", &F::woodLand)
        .field("waterLand", &F::waterLand)
        .field("stoneLand", &F::stoneLand)
        .method("FootstepSfx", &F::FootstepSfx);
}

void Footsteps::onStarted() {
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (source == nullptr) {
        source = gameObject().addComponent<AudioSource>();
    }
    // Set on an existing source as well as a new one, so steps are not positioned in the world.
    source->setSpatialBlend(0.0f);
    source_ = Handle<AudioSource>(source);
}

// Tags match exactly, case included; an unknown or empty tag gets defaultSteps. A known tag whose
// list is empty does not fall back, so that ground is silent.
const std::vector<std::string>& Footsteps::stepsFor(std::string_view tag) const {
    if (tag == "Wood")
        return woodSteps;
    if (tag == "Grass")
        return grassSteps;
    if (tag == "Sand")
        return sandSteps;
    if (tag == "Metal")
        return metalSteps;
    if (tag == "Stone")
        return stoneSteps;
    if (tag == "Dirt")
        return dirtSteps;
    if (tag == "Gravel")
        return gravelSteps;
    return defaultSteps;
}

// Tags without a landing clip of their own, such as "Grass", use dirtLand. If the chosen clip is
// empty, the caller gets its current clip back.
std::string Footsteps::landingClip(std::string_view tag, const std::string& current) const {
    const std::string* clip = &dirtLand;
    if (tag == "Water") {
        clip = &waterLand;
    } else if (tag == "Wood") {
        clip = &woodLand;
    } else if (tag == "Metal") {
        clip = &metalLand;
    } else if (tag == "Stone") {
        clip = &stoneLand;
    }
    return clip->empty() ? current : *clip;
}

void Footsteps::FootstepSfx() {
    // The player is reached through the main camera, so this component need not sit on the
    // player's object.
    const CameraControl* camera = CameraControl::main();
    GameObject* player = camera ? camera->playerObject() : nullptr;
    const FPSRigidBodyWalker* walker = player ? player->getComponent<FPSRigidBodyWalker>() : nullptr;
    const InputControl* in = player ? player->getComponent<InputControl>() : nullptr;
    if (walker == nullptr || in == nullptr) {
        return;
    }
    const PlayerStatus* status = player->getComponent<PlayerStatus>();
    if ((status != nullptr && status->currentHitPoints() <= 1.0f) ||
        (in->controls().moveX == 0.0f && in->controls().moveY == 0.0f)) {
        return;
    }
    // The order sets priority: prone beats climbing, and water beats ground, so wading on the
    // bottom still splashes. Ground steps also wait out a landing: after one at 10.0 s they resume
    // past 10.3 s.
    if (walker->isProne()) {
        playRandom(proneSteps, proneStepVol);
    } else if (walker->isClimbing()) {
        playRandom(climbSounds, climbSoundVol);
    } else if (walker->isInWater()) {
        playRandom(waterSounds, walker->isHoldingBreath() ? waterSoundVol * 0.5f : waterSoundVol);
    } else if (walker->isGrounded() &&
               static_cast<float>(engine().time().gameTime()) > walker->landedAt() + 0.3f) {
        // There is no terrain: the ground's tag picks the clips.
        playRandom(stepsFor(materialType), dirtStepVol);
    }
}

void Footsteps::playRandom(const std::vector<std::string>& clips, float volume) {
    if (clips.empty()) {
        return;
    }
    // Relies on the upper bound being exclusive: three clips must give 0, 1 or 2.
    playClip(clips[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(clips.size())))],
             volume);
}

void Footsteps::playClip(std::string_view clip, float volume) {
    AudioSource* source = source_.get();
    if (source == nullptr || clip.empty() || !GameConfiguration::isSoundON()) {
        return;
    }
    source->playOneShot(clip, volume);
}

}  // namespace fl
