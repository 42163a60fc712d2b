/*
 * Fires a soldier's weapon as instant rays and hands the damage to whatever each ray meets first.
 * An accepted call to Fire shoots once and clears doneShooting, which lets update go on calling
 * Fire until the burst is full or the target is no longer valid. FireOneShot aims, casts and
 * passes the result to deliver, which pushes the struck body and chooses the damage path by layer.
 * The helpers share targetDir and damageAmt, so these must be set before they run. The muzzle
 * flash follows in lateUpdate, timed from shootStartTime.
 */
#include "npc/NPCAttack.h"

#include <vector>

#include "core/DamageReceivers.h"
#include "core/Faction.h"
#include "core/GameConfiguration.h"
#include "core/HitRouting.h"
#include "core/MissionEvents.h"
#include "npc/AI.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/DebugLines.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {
// Part of the fire interval during which the flash shows: at a fireRate of 0.097 that is about
// 0.032 seconds.
constexpr float kFlashShare = 0.33f;
constexpr Color kShotRayColor{1.0f, 0.3f, 0.9f, 1.0f};
constexpr double kShotRaySeconds = 0.4;
constexpr float kShotLoudness = 0.8f;

bool soundOn() {
    return GameConfiguration::GetIntegerKeyValue("isSoundON", 1) == 1;
}
}  // namespace

void NPCAttack::describe(TypeBuilder<NPCAttack>& t) {
    t.field("inaccuracy", &NPCAttack::inaccuracy)
        .field("fireRate", &NPCAttack::fireRate)
        .field("burstShots", &NPCAttack::burstShots)
        .field("randomShots", &NPCAttack::randomShots)
        .field("force", &NPCAttack::force)
        .field("damage", &NPCAttack::damage)
        .field("isMeleeAttack", &NPCAttack::isMeleeAttack)
        .field("muzzleFlash", &NPCAttack::muzzleFlash)
        .field("muzzleFlashTransform", &NPCAttack::muzzleFlashTransform)
        .field("isNewMuzzleFlashParticle", &NPCAttack::isNewMuzzleFlashParticle)
        .field("newMuzzleFlashParticle", &NPCAttack::newMuzzleFlashParticle)
        .field("firesnd", &NPCAttack::firesnd)
        .field("fireFxRandPitch", &NPCAttack::fireFxRandPitch)
        .field("aSource", &NPCAttack::aSource)
        .method("Fire", &NPCAttack::Fire);
}

void NPCAttack::onEnabled() {
    if (!AIComponent) {
        AIComponent = Handle<AI>(gameObject().getComponent<AI>());
    }
    if (!aSource) {
        aSource = Handle<AudioSource>(gameObject().getComponent<AudioSource>());
    }
    if (!muzzleFlashTransform && muzzleFlash) {
        muzzleFlashTransform = Handle<GameObject>(&muzzleFlash->gameObject());
    }
    // Puts the last shot in the past, so the first one need not wait when the scene clock is near
    // zero: with 0.097 the start is -0.194 and its interval ended at -0.097.
    shootStartTime = -2.0 * fireRate;
    if (!AIComponent) {
        engine().log().warning("NPCAttack: " + gameObject().name() + " has no brain; it never fires");
    }
}

double NPCAttack::now() const {
    return engine().time().timeSinceSceneLoad();
}

void NPCAttack::Fire() {
    const AI* brain = AIComponent.get();
    if (reloading || brain == nullptr || brain->missionOver()) {
        shooting = false;
        return;
    }
    // One shot per interval: after a shot at 1.000 with a fireRate of 0.097, calls up to 1.097 do
    // nothing. A later call that still finds the flag set only clears it. Within a burst update
    // has cleared it beforehand, so the next shot comes on the first frame past the interval.
    if (!shooting) {
        FireOneShot();
        shootStartTime = now();
        shooting = true;
        doneShooting = false;
    } else if (now() > shootStartTime + fireRate) {
        shooting = false;
    }
}

// Also runs on every idle frame, because doneShooting stays true between bursts; this keeps the
// count at zero. Clearing randBurstState lets a later burst draw a new random extra.
void NPCAttack::endBurst() {
    shotsFired = 0;
    doneShooting = true;
    randBurstState = false;
}

bool NPCAttack::targetStillValid(const AI& brain) const {
    // A player target does not end a burst here. A soldier target does as soon as its brain is
    // switched off or its object goes inactive.
    if (brain.targetIsPlayer()) {
        return true;
    }
    const AI* targetBrain = brain.targetSoldier();
    return brain.hasTarget() && targetBrain != nullptr && targetBrain->isActiveAndEnabled();
}

void NPCAttack::update() {
    if (shootStartTime + fireRate < now()) {
        shooting = false;
    }
    const AI* brain = AIComponent.get();
    // The shot that opened the burst counts as well: with burstShots at 3 and no extra, update
    // adds two more and then ends it. With burstShots at 0 the opening shot stands alone.
    if (doneShooting || shotsFired >= burstShots + randShotsAmt || brain == nullptr ||
        !targetStillValid(*brain)) {
        endBurst();
        return;
    }
    Fire();
    if (!randBurstState) {
        randShotsAmt = randomShots > 0 ? engine().random().range(0, randomShots) : 0;
        randBurstState = true;
    }
}

Vector3 NPCAttack::aimPoint(const AI& brain) const {
    const Vector3 seen = brain.lastSeenTargetAt();
    if (Vector3::distance(transform().position(), seen) <= kExactAimDistance) {
        return seen;
    }
    // The offset is drawn per axis around the target point, not as an angle, so the same
    // inaccuracy matters less far away: 0.5 sideways is about 5.7 degrees at 5 units but 0.57 at
    // 50.
    Random& random = engine().random();
    const float x = random.range(-inaccuracy, inaccuracy);
    const float y = random.range(-inaccuracy, inaccuracy);
    const float z = random.range(-inaccuracy, inaccuracy);
    Vector3 aim = seen + Vector3{x, y, z};
    const PlayerTracking& player = brain.player();
    if (brain.targetIsPlayer() && !player.crouched() && !player.prone() && player.object() != nullptr) {
        aim += player.object()->transform().up() * brain.targetEye();
    }
    return aim;
}

const RaycastHit* NPCAttack::firstHit(const std::vector<RaycastHit>& hits) const {
    // The hits come nearest first: the shot stops at whatever it meets first.
    for (const RaycastHit& hit : hits) {
        // The ray starts at the shooter's own eye height and may meet its own body parts first;
        // those are passed over.
        if (!hit.gameObject().transform().isChildOf(transform())) {
            return &hit;
        }
    }
    return nullptr;
}

void NPCAttack::FireOneShot() {
    const AI* brain = AIComponent.get();
    if (brain == nullptr) {
        return;
    }
    targetPos = aimPoint(*brain);
    rayOrigin = transform().position() + Vector3::up() * brain->eyeHeightAboveFeet();
    const Vector3 toAim = targetPos - rayOrigin;
    const float length = toAim.length();
    targetDir = toAim.normalized();
    hitObject = false;
    // A ray of no length has no direction, so nothing is cast, yet the shot still sounds and
    // counts.
    if (length > 1e-4f) {
        // The ray ends at the aim point, so nothing behind it is hit. The list stays a named local
        // because the chosen hit points into it until deliver is done.
        const std::vector<RaycastHit> hits = engine().physics().raycastAll(
            rayOrigin, targetDir, length, brain->sightMask(), QueryTriggers::Ignore);
        const RaycastHit* hit = firstHit(hits);
        if (DebugLines& lines = engine().debugLines(); lines.enabled()) {
            lines.add(rayOrigin, hit != nullptr ? hit->point : targetPos, kShotRayColor, kShotRaySeconds);
        }
        if (hit != nullptr) {
            hitObject = true;
            deliver(*hit, *brain);
        }
    }
    playShotSound();
    ++shotsFired;
    ++totalShots_;
    // Tells lateUpdate that a flash is due. The component is switched on too, since update and
    // lateUpdate must run to continue the burst and end the flash.
    mFlashState = true;
    setEnabled(true);
}

void NPCAttack::deliver(const RaycastHit& hit, const AI& brain) {
    if (Rigidbody* body = hit.rigidbody; body != nullptr && !body->isKinematic()) {
        const float step = engine().time().fixedDeltaTime();
        // Dividing by the step keeps the push the same at any physics rate: a force of 20 gives 10
        // at a step of 0.02 and 20 at 0.01, and force times step is 0.2 both times.
        body->addForceAtPosition(targetDir * (force / (step * 100.0f)), hit.point);
    }
    // Drawn once per hit, between the set damage and twice that: 10 to 20 for the default.
    damageAmt = engine().random().range(damage, 2.0f * damage);
    GameObject& struck = hit.gameObject();
    if (Log& log = engine().log(); log.wants(LogLevel::Debug, "npc")) {
        log.debug("npc",
                  brain.gameObject().name() + " hits " + struck.name() + " for " + std::to_string(damageAmt));
    }
    switch (hitKindOf(struck.layer(), false)) {
        case HitKind::Prop:
            hitProp(struck, damageAmt);
            break;
        case HitKind::Player:
            hurtPlayer(struck, brain);
            break;
        case HitKind::Soldier:
            hurtSoldier(struck, brain);
            break;
        case HitKind::None:
            break;
    }
}

// The player's side never hurts the player.
void NPCAttack::hurtPlayer(GameObject& struck, const AI& brain) const {
    if (brain.factionNumber() == static_cast<int>(Faction::PlayerSide)) {
        return;
    }
    if (PlayerDamageReceiver* player = struck.getComponent<PlayerDamageReceiver>()) {
        // The HUD shows where a hit on the body came from; one on the lean collider shows nothing.
        if (struck.layer() == kPlayerLayer) {
            MissionEvents::get().playerHit(gameObject());
        }
        player->ApplyDamage(damageAmt, &gameObject(), isMeleeAttack);
    }
    // The lean collider passes its hits on to the player.
    if (PropDamageReceiver* lean = struck.getComponent<PropDamageReceiver>()) {
        lean->ApplyDamage(damageAmt);
    }
}

void NPCAttack::hurtSoldier(GameObject& struck, const AI& brain) const {
    SoldierHit hit;
    hit.damage = damageAmt;
    hit.attackerPos = transform().position();
    hit.attacker = &gameObject();
    hitSoldier(struck, hit);
    // An enemy hit turns on the shooter, unless it is already down.
    AI* victim = struck.getComponentInParent<AI>();
    // Checked after the hit, which may itself have switched the victim off or marked its object
    // for destruction. Soldiers on the player's side keep their target when another soldier hits
    // them.
    if (victim == nullptr || victim == &brain ||
        victim->factionNumber() == static_cast<int>(Faction::PlayerSide) || victim->navigation() == nullptr ||
        !victim->isActiveAndEnabled() || victim->gameObject().isPendingDestroy()) {
        return;
    }
    const SoldierDamageReceiver* life = victim->gameObject().getComponent<SoldierDamageReceiver>();
    // A victim without a damage receiver may still turn on the shooter.
    if (life == nullptr || life->receivesHits()) {
        victim->ChangeTarget(&gameObject());
    }
}

void NPCAttack::playShotSound() {
    AudioSource* source = aSource.get();
    if (source == nullptr || firesnd.empty()) {
        return;
    }
    source->setClip(firesnd);
    source->setPitch(engine().random().range(fireFxRandPitch, 1.0f));
    if (source->volume() > 0.0f && soundOn()) {
        // The scale offsets the source's own volume: at 0.5 it is 1.6, and the product stays 0.8.
        // The check above keeps a muted source from causing a division by zero.
        source->playOneShot(firesnd, kShotLoudness / source->volume());
    }
}

void NPCAttack::lateUpdate() {
    MeshRenderer* flash = muzzleFlash.get();
    if (flash == nullptr) {
        return;
    }
    const double sinceShot = now() - shootStartTime;
    GameObject* particle = isNewMuzzleFlashParticle ? newMuzzleFlashParticle.get() : nullptr;
    // Shows the flash once per shot; clearing mFlashState then arms the branch that hides it. That
    // branch switches off the mesh even when a particle is used, and repeats harmlessly while the
    // weapon is idle.
    if (sinceShot < fireRate * kFlashShare && mFlashState) {
        if (particle != nullptr) {
            particle->setActive(true);
        } else {
            flash->setEnabled(true);
        }
        mFlashState = false;
    } else if (sinceShot >= fireRate * kFlashShare && !mFlashState) {
        if (particle != nullptr) {
            particle->setActive(false);
        }
        flash->setEnabled(false);
    }
}

}  // namespace fl
