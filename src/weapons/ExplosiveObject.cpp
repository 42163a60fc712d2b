/*
 * Runs an explosive from its last hit point to its removal. Damage or a direct setOff() starts the
 * Detonate routine once. After its delay it shows the effect, hides the model, plays the sound and
 * calls blast(), which passes each target in reach through hiddenFrom() and hurt().
 * DetectDestroyed then waits for the sound to end and destroys the object or resets it for the
 * pool. detonated_ guards the start, and audioPlayed_ tells the waiting routine that the blast has
 * happened.
 */
#include "weapons/ExplosiveObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/HitRouting.h"
#include "core/SoundService.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/WeaponEffects.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {

namespace {

constexpr float kBlastLift = 3.0f;        // the push's centre this far below the blast, so bodies are lifted
constexpr double kSoundPoll = 0.2;        // seconds between looks at whether the blast's sound has ended
constexpr float kLeastDamage = 1.0f;      // a target that would take less is neither hurt nor pushed
constexpr float kShieldMargin = 0.05f;    // a wall nearer the target than this does not count as between

// NaN, infinity, zero and negative values all give the fallback, so a caller passing 0 can test
// for a positive result.
float usable(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

}  // namespace

void ExplosiveObject::describe(TypeBuilder<ExplosiveObject>& t) {
    using E = ExplosiveObject;
    t.field("hitPoints", &E::hitPoints_)
        .field("explosionDamage", &E::explosionDamage)
        .field("damageDelay", &E::damageDelay)
        .field("blastForce", &E::blastForce)
        .field("radius", &E::radius)
        .field("blastMask", &E::blastMask)
        .field("objectPoolIndex", &E::objectPoolIndex)
        .field("isMissile", &E::isMissile)
        .field("blockedByWalls", &E::blockedByWalls)
        .method("ApplyDamage", &E::ApplyDamage);
}

void ExplosiveObject::onCreated() {
    // Kept before any damage, because ResetExplosiveObject() restores a pooled object from it.
    initialHitPoints_ = hitPoints_;
    aSource_ = Handle<AudioSource>(gameObject().getComponent<AudioSource>());
    // This only warns. Such an object still detonates, hides and is removed, but blast() returns
    // before it looks for targets.
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        engine().log().warning("ExplosiveObject " + gameObject().name() + ": radius " + std::to_string(radius) +
                               " reaches nothing; its blast hurts no one");
    }
}

void ExplosiveObject::ApplyDamage(float damage) {
    // A NaN would stick in hitPoints_ and make the comparison below false from then on, so the
    // object could no longer be set off by damage.
    if (!std::isfinite(damage)) {
        return;
    }
    hitPoints_ -= damage;
    if (hitPoints_ <= 0.0f) {
        setOff();
    }
}

void ExplosiveObject::setOff() {
    // Leaves the hit points at -1 or lower whichever way the object was set off: 100 becomes -1,
    // while -40 stays -40.
    hitPoints_ = std::min(hitPoints_, -1.0f);
    if (detonated_) {
        return;  // one detonation only
    }
    // Set before the routine's delay, so further hits during that delay start no second
    // detonation.
    detonated_ = true;
    startRoutine(Detonate(), "Detonate");
}

Routine ExplosiveObject::Detonate() {
    // A negative or non-finite delay counts as none.
    co_await waitSeconds(std::max(0.0f, std::isfinite(damageDelay) ? damageDelay : 0.0f));
    if (WeaponEffects* effects = WeaponEffects::forPlayer()) {
        effects->ExplosionEffect(transform().position());
    }
    showModel(false);
    if (AudioSource* source = aSource_.get()) {
        // The pitch follows the time scale, so slow motion deepens the sound: at a scale of 0.5 it
        // is drawn between 0.375 and 0.5.
        const float scale = static_cast<float>(engine().time().timeScale());
        source->setPitch(engine().random().range(0.75f * scale, scale));
        source->play();
    }
    // Set even without an audio source, since DetectDestroyed cannot finish until it is true.
    audioPlayed_ = true;
    blast();
    // A scene object stays in the world until its sound ends, so its mesh colliders are turned off
    // to leave nothing invisible in the way. A pooled object keeps them on, because the reset does
    // not enable them again.
    if (objectPoolIndex == 0) {
        for (MeshCollider* c : gameObject().getComponents<MeshCollider>()) {
            c->setEnabled(false);
        }
    }
    startRoutine(DetectDestroyed(), "DetectDestroyed");
}

void ExplosiveObject::blast() {
    const float reach = usable(radius, 0.0f);
    if (reach <= 0.0f) {
        return;
    }
    const Vector3 centre = transform().position();
    const std::vector<Collider*> inReach =
        engine().physics().overlapSphere(centre, reach, static_cast<std::uint32_t>(blastMask), QueryTriggers::Ignore);
    for (Collider* target : inReach) {
        // Skips the explosive itself, and objects that damage earlier in this loop may already
        // have marked for removal.
        if (&target->gameObject() == &gameObject() || target->gameObject().isPendingDestroy()) {
            continue;
        }
        // Measured to the target's pivot, not its nearest surface. With 200 damage and a radius of
        // 7, a pivot 3.5 away takes 100. A collider that reaches into the sphere with its pivot
        // outside is clamped to 0 and skipped.
        const float distance = Vector3::distance(centre, target->transform().position());
        const float amount = explosionDamage * std::clamp(1.0f - distance / reach, 0.0f, 1.0f);
        // The damage test comes first, so rays are cast only for targets that would be hurt.
        if (amount >= kLeastDamage && !hiddenFrom(*target)) {
            hurt(*target, amount);
        }
    }
}

// A wall (a collider on no body) on the line from the blast to the target's pivot shields it.
bool ExplosiveObject::hiddenFrom(const Collider& target) const {
    if (!blockedByWalls) {
        return false;
    }
    const Vector3 from = transform().position();
    const Vector3 to = target.transform().position();
    const Vector3 along = to - from;
    const float length = along.length();
    // Also keeps the division by length below away from zero.
    if (length <= kShieldMargin) {
        return false;
    }
    for (const RaycastHit& hit : engine().physics().raycastAll(from, along / length, length - kShieldMargin,
                                                               static_cast<std::uint32_t>(blastMask),
                                                               QueryTriggers::Ignore)) {
        // The target, the explosive itself and anything on a rigidbody do not shield, so a loose
        // crate in between gives no cover.
        if (hit.collider != &target && hit.rigidbody == nullptr && &hit.gameObject() != &gameObject()) {
            return true;
        }
    }
    return false;
}

// Deals the damage according to the struck object's layer, then pushes its body. An object of no
// known kind takes no damage but is still pushed.
void ExplosiveObject::hurt(Collider& target, float amount) {
    GameObject& struck = target.gameObject();
    switch (hitKindOf(struck.layer(), true)) {
        case HitKind::Prop:
            hitProp(struck, amount);
            break;
        case HitKind::Player:
            if (auto* player = struck.getComponent<PlayerDamageReceiver>()) {
                player->ApplyDamage(amount, nullptr, false);
            }
            break;
        case HitKind::Soldier: {
            engine().log().debug("weapons", "Hit An NPC");
            SoldierHit hit;
            hit.damage = amount;
            hit.attackerPos = transform().position();
            hit.attacker = &gameObject();
            hit.isExplosion = true;
            hit.isMissile = isMissile;
            hitSoldier(struck, hit);
            break;
        }
        case HitKind::None:
            break;
    }
    // Looked at after the damage, which may have marked the object for removal; one on its way out
    // is not pushed.
    Rigidbody* body = struck.getComponent<Rigidbody>();
    if (body == nullptr || struck.isPendingDestroy()) {
        return;
    }
    const Vector3 centre = transform().position();
    // Scaling the impulse by mass cancels the mass out, so light and heavy bodies at the same
    // place gain the same speed.
    body->addExplosionForce(blastForce * body->mass(), centre, usable(radius, 0.0f), kBlastLift, ForceMode::Impulse);
    if (struck.layer() == kCharacterLayer) {
        SoundService::get().PlaySound("hurt");
    }
}

void ExplosiveObject::showModel(bool shown) {
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true)) {
        r->setEnabled(shown);
    }
}

Routine ExplosiveObject::DetectDestroyed() {
    for (;;) {
        co_await waitSeconds(kSoundPoll);
        const AudioSource* source = aSource_.get();
        // A missing or vanished source counts as finished, so the object is still removed.
        if (audioPlayed_ && (source == nullptr || !source->isPlaying())) {
            break;
        }
    }
    if (objectPoolIndex == 0) {
        engine().world().destroy(gameObject());
        co_return;
    }
    // Reset before it is handed back, so the pool holds it with full hit points, a visible model
    // and detonated_ cleared.
    ResetExplosiveObject();
    if (ZuboObjectPool* pool = ZuboObjectPool::instance()) {
        pool->RecyclePooledObj(objectPoolIndex, gameObject());
    }
}

void ExplosiveObject::ResetExplosiveObject() {
    detonated_ = audioPlayed_ = false;
    hitPoints_ = initialHitPoints_;
    showModel(true);
}

}  // namespace fl
