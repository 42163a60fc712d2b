// What a shot shows and sounds like: its effects, in the order shown, and the holder's audio sources.
#include "weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/DamageReceivers.h"
#include "core/GameConfiguration.h"
#include "core/HitRouting.h"
#include "core/MissionEvents.h"
#include "core/PlayerFrame.h"
#include "core/PlayerSlot.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugLines.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponEffects.h"
#include "weapons/WeaponOwner.h"
#include "weapons/WeaponTuning.h"

namespace fl {

using namespace weapon_tuning;

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    AudioSource* fire = source(0);
    AudioSource* alt = curAutofireAsource ? source(2) : fire;
    if (fire == nullptr || alt == nullptr) {
        return;
    }
    fire->setClip(fireSnd);
    alt->setClip(fireSnd);
    alt->setVolume(fireVol);
    // On the game-time clock the schedule is no audio time: the shot is heard at once.
    if (audioDisabled_) {
        alt->play();
    } else {
        alt->playScheduled(playTime);
    }
    curAutofireAsource = !curAutofireAsource;
}

// The ray of a shot, drawn for a moment while debug drawing is on.
void WeaponBehavior::traceShot(const Vector3& from, const Vector3& along, float length) const {
    constexpr Color kShotRayColor{1.0f, 0.35f, 0.2f, 1.0f};
    constexpr double kShotRaySeconds = 0.5;
    if (DebugLines& lines = engine().debugLines(); lines.enabled()) {
        lines.add(from, from + along.normalized() * length, kShotRayColor, kShotRaySeconds);
    }
}

// Every effect of a shot passes here; the impact and pooling side shows them.
void WeaponBehavior::showEffect(const ShotEffect& effect) {
    shotEffects_.push_back(effect);
    if (WeaponEffects* effects = WeaponEffects::forPlayer()) {
        effects->show(effect, gameObject(), {projectileCount > 1, !semiAuto});
    }
}

Transform* WeaponBehavior::cameraTransform() const {
    GameObject* cam = camera_.get();
    return cam != nullptr ? &cam->transform() : nullptr;
}

AudioSource* WeaponBehavior::source(int index) const {
    return index < static_cast<int>(sources_.size()) ? sources_[static_cast<std::size_t>(index)].get()
                                                     : nullptr;
}

bool WeaponBehavior::soundOn() const {
    return GameConfiguration::GetIntegerKeyValue("isSoundON", 1) == 1;
}

// A clip once on the second source at full volume, whatever that source's own volume.
void WeaponBehavior::playOther(const std::string& clip) {
    AudioSource* other = source(1);
    if (clip.empty() || other == nullptr || !soundOn()) {
        return;
    }
    const float volume = other->volume();
    other->playOneShot(clip, volume > 0.0f ? 1.0f / volume : std::numeric_limits<float>::infinity());
}

}  // namespace fl
