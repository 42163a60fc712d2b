// What one accepted shot does: its spread and kick, the rays or the melee sweep, and every hit handed to the
// receiver its layer names.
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
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/ProjectileLaunch.h"
#include "weapons/WeaponOwner.h"
#include "weapons/WeaponTuning.h"

namespace fl {

using namespace weapon_tuning;

// Carries out one accepted shot as a routine. A gun kicks, spends a round and casts without
// waiting; a swing waits first and casts afterwards, from where the camera is by then. The
// off-hand state is read once at the start because meleeActive can change during the waits.
Routine WeaponBehavior::FireOneShot() {
    const bool offhand = meleeActive;
    if (offhand && surroundings.sprintActive) {
        co_await waitSeconds(kSprintMeleeDelay);
    }
    // Counted over all pellets of the shot, so it is reset before the first is cast; HitObject
    // uses it to limit flesh effects.
    hitCount = 0;
    shotEffects_.clear();
    // A swing delay other than zero is what marks the weapon itself as a melee weapon.
    const bool meleeWeapon = meleeSwingDelay != 0.0f && !offhand;
    if (!meleeWeapon && !offhand) {
        if (useWeaponKick) {
            WeaponKick();
        }
        spendRound();
        // Semi-automatic wins over burst here just as in fireInput, so only shots of a real burst
        // are counted.
        if (burstFire && !semiAuto) {
            ++burstShotsFired;
        }
    } else {
        if (!offhand) {
            // A backstab is always a right swing; otherwise swings alternate.
            swingSide = !swingSide && !surroundings.canBackstab;
        }
        const float delay = offhand ? offhandMeleeDelay
                                    : (surroundings.thirdPersonActive ? tpMeleeSwingDelay : meleeSwingDelay);
        co_await waitSeconds(delay);
    }
    const bool melee = meleeWeapon || offhand;
    const int pellets = melee ? 1 : projectileCount;
    for (int i = 0; i < pellets; ++i) {
        // Pool index 0 means the weapon casts rays. An off-hand swing with a projectile weapon
        // still casts, so it strikes instead of launching.
        if (projectilePoolIndex != 0 && !offhand) {
            launchProjectile();
        } else {
            castPellet(melee);
        }
    }
}

// Called once a shot, however many pellets it has. fireGatesPass has tested the same counter,
// which keeps it from going below zero.
void WeaponBehavior::spendRound() {
    if (doReload) {
        --bulletsLeft;
    } else {
        --ammo;
    }
}

Vector3 WeaponBehavior::SprayDirection() {
    return SprayDirection(bulletsJustFired);
}

// Adds a random sideways and vertical offset to a forward vector and turns it into the weapon's
// frame, or the camera's in third person. The result is not of unit length. A shotSpread of 0.06,
// zoomed without selectable semi-automatic fire, gives 0.02, and crouching makes it 0.015.
Vector3 WeaponBehavior::SprayDirection(int earlierShots) {
    const float c = surroundings.crouched ? 0.75f : 1.0f;
    const bool semiSelectable = fireModeSelectable && semiAuto;
    float s = shotSpread;
    if (surroundings.zoomed && isGun()) {
        s = semiSelectable ? shotSpread / 5.0f : shotSpread / 3.0f;
    } else if (semiSelectable) {
        s = shotSpread * 0.5f;
    }
    shotSpreadAmt = c * s;
    float m = 1.0f;
    if (useRecoilIncrease) {
        // Spread grows with the shots already fired. With shotsBeforeRecoil 4 and
        // aimDirRecoilIncrease 2, up to four earlier shots give 1.2, and five give 2 to the power
        // 0.6, about 1.52.
        m = earlierShots <= shotsBeforeRecoil
                ? 1.2f
                : std::pow(static_cast<float>(earlierShots + 1 - shotsBeforeRecoil),
                           1.2f / aimDirRecoilIncrease);
    }
    Random& random = engine().random();
    const float x = m * shotSpreadAmt * (1.0f - 2.0f * random.value());
    const float y = m * shotSpreadAmt * (1.0f - 2.0f * random.value());
    const Transform* frame = surroundings.thirdPersonActive ? cameraTransform() : &transform();
    const Quaternion turn = frame != nullptr ? frame->rotation() : transform().rotation();
    return turn * Vector3{x, y, 1.0f};
}

// Jolts the camera and, with view climb on, adds to the lasting recoil offsets. In third person or
// without a camera neither happens.
void WeaponBehavior::WeaponKick() {
    const PlayerFrame& s = surroundings;
    Transform* cam = cameraTransform();
    if (s.thirdPersonActive || cam == nullptr) {
        return;
    }
    if ((s.zoomed || s.prone) && isGun()) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        // Unaimed fire kicks harder, most of all when moving crouched: a kickUp of 2 becomes 3.5,
        // or 5.5 on the move. Roll is halved instead.
        const float factor = s.crouched && (s.inputX != 0.0f || s.inputY != 0.0f) ? 2.75f : 1.75f;
        kickRollAmt = kickRoll * 0.5f;
        kickUpAmt = kickUp * factor;
        kickSideAmt = kickSide * factor;
    }
    Random& random = engine().random();
    // The sideways kick goes either way, the upward one has a fixed sign: a kickUpAmt of 2 gives
    // between 3 and 4.
    const float side = random.range(kickSideAmt * -2.0f, kickSideAmt * 2.0f);
    const float up = random.range(kickUpAmt * 1.5f, kickUpAmt * 2.0f);
    if (!s.dzAiming) {
        // Picks a side first, so the roll is never close to zero: a kickRollAmt of 2 gives 1.5 to
        // 3 one way or the other.
        randZkick = random.value() < 0.5f ? 1.5f * random.range(kickRollAmt * 0.5f, kickRollAmt)
                                          : 1.5f * random.range(-kickRollAmt, -kickRollAmt * 0.5f);
    }
    const Quaternion kickRotation = Quaternion::fromEuler(cam->localEulerAngles() - Vector3{up, side, 0.0f});
    // Goes only a tenth of the way to the kicked rotation, so an upward kick of 4 degrees turns
    // the camera by about 0.4.
    cam->setLocalRotation(Quaternion::slerp(cam->localRotation(), kickRotation, 0.1f));
    if (!useViewClimb || s.dzAiming) {
        return;
    }
    float k = 1.0f;
    float upShare = 1.0f;
    // Scales the climb by the length of the burst. Early shots have k 1.2, which leaves 0.2 for
    // the upward share and 0.6 for the sideways one; prone gives about 0.08 and 0.25.
    if (useRecoilIncrease) {
        if (s.prone) {
            k = 0.5f;
        } else if (bulletsJustFired > shotsBeforeRecoil) {
            k = std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                         1.2f / viewKickIncrease);
        } else {
            k = 1.2f;
        }
        // Taken before k is halved, as the upward share is a sixth of the full value.
        upShare = k / 6.0f;
        k *= 0.5f;
    }
    if (viewClimbUp > 0.0f) {
        recoilY_ += upShare * up * 0.125f * viewClimbUp;
    }
    if (viewClimbSide > 0.0f || viewClimbRight > 0.0f) {
        // The random side kick averages out over many shots; viewClimbRight is a steady pull added
        // on top.
        recoilX_ += k * (side * 0.25f * viewClimbSide + viewClimbRight);
    }
}

// Works out the pellet's spread direction and the line from the player's eye height to the aimed
// point, leaves them in direction and lookDirection, and then casts as a gun or a swing.
void WeaponBehavior::castPellet(bool melee) {
    const Transform* cam = cameraTransform();
    const Transform& player = playerObj_ ? playerObj_->transform() : transform();
    const Vector3 camPos = cam != nullptr ? cam->position() : transform().position();
    const Vector3 camFwd = cam != nullptr ? cam->forward() : transform().forward();
    direction = SprayDirection();
    const Vector3 p = player.position() + player.up() * kEyeHeight;
    const float d0 = Vector3::distance(camPos, p);
    const float d1 = Vector3::distance(player.position(), camPos);
    const PhysicsSystem& physics = engine().physics();
    // Starts the aim ray as far ahead of the camera as the eye point is from it, so that in third
    // person it does not catch what stands between camera and player.
    const Vector3 aimStart = camPos + camFwd * d0;
    const auto aim = physics.raycast(aimStart, camFwd + direction, range, maskOf(bulletMask));
    // With nothing in range, a point far along the aim still gives lookDirection a usable value.
    const Vector3 aimPoint = aim ? aim->point : camPos + (camFwd + direction) * kAimFallback;
    lookDirection = (aimPoint - p).normalized();
    if (melee) {
        castMelee(camPos, camFwd);
    } else {
        castGun(camPos, camFwd, d1);
        if (useTracers) {
            showEffect({ShotEffect::Kind::Tracer, camPos, camFwd + direction});
        }
    }
}

// In first person one ray from the camera decides the hit. In third person a ray from the player's
// eye height comes first, to find obstacles right in front of the body, and the camera ray decides
// the rest.
void WeaponBehavior::castGun(const Vector3& camPos, const Vector3& camFwd, float d1) {
    const PhysicsSystem& physics = engine().physics();
    const std::uint32_t mask = maskOf(bulletMask);
    if (!surroundings.thirdPersonActive) {
        // direction already holds the weapon's forward, so it is enough by itself; dzAiming adds
        // the separate look direction.
        const Vector3 along = surroundings.dzAiming ? weaponLookDirection + direction : direction;
        const auto hit = physics.raycast(camPos, along, range, mask);
        traceShot(camPos, along, hit ? hit->distance : range);
        if (hit) {
            resolve(*hit, weaponLookDirection + direction, direction);
        }
        return;
    }
    const Transform& player = playerObj_ ? playerObj_->transform() : transform();
    const Vector3 p = player.position() + player.up() * kEyeHeight;
    const auto body = physics.raycast(p, lookDirection, range, mask);
    if (!body) {
        return;
    }
    // The camera ray starts further ahead and could begin beyond something this close, so the body
    // ray's hit is taken instead.
    if (body->distance < kCloseHit) {
        resolve(*body, lookDirection, direction);
        return;
    }
    const Vector3 from = camPos + camFwd * (kCameraOffset * d1);
    const auto hit = physics.raycast(from, camFwd + direction, range, mask);
    traceShot(from, camFwd + direction, hit ? hit->distance : range);
    if (hit) {
        resolve(*hit, camFwd + direction, direction);
    }
}

// A hit, and through water the hit beneath it.
void WeaponBehavior::resolve(const RaycastHit& hit, const Vector3& directionArg, const Vector3& castDir) {
    HitObject(hit, directionArg, false);
    if (hit.collider != nullptr && hit.gameObject().compareTag("Water")) {
        // Starts at the water surface with the full range again and uses liquidMask instead of
        // bulletMask.
        if (const auto below = engine().physics().raycast(hit.point, castDir, range, maskOf(liquidMask))) {
            HitObject(*below, directionArg, true);
        }
    }
}

// Sweeps a sphere, which forgives an inexact aim, and tries a thin ray only if the sweep finds
// nothing. At most one object is struck.
void WeaponBehavior::castMelee(const Vector3& camPos, const Vector3& camFwd) {
    const PlayerFrame& s = surroundings;
    const PhysicsSystem& physics = engine().physics();
    const std::uint32_t mask = maskOf(bulletMask);
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    const float radius = s.capsuleRadius * kMeleeRadiusFactor;
    Vector3 along = weaponLookDirection + direction;
    // A taller player reaches further: range 2 with a playerHeightMod of 0.5 sweeps 2.5.
    float sweep = rangeAmt * (1.0f + 0.5f * s.playerHeightMod);
    float ray = rangeAmt;
    Vector3 hitDir = direction;
    if (s.thirdPersonActive) {
        along = camFwd;
        // The cast starts at the camera, so its distance is added to the reach: range 2,
        // zoomDistance 3 and a playerHeightMod of 0.5 give a sweep of 5.5 and a ray of 5.
        sweep = rangeAmt + s.zoomDistance + 0.5f * rangeAmt * s.playerHeightMod;
        ray = rangeAmt + s.zoomDistance;
        hitDir = camFwd;
    }
    auto hit = physics.sphereCast(camPos, radius, along, sweep, mask);
    if (!hit) {
        hit = physics.raycast(camPos, along, ray, mask);
    }
    if (hit) {
        HitObject(*hit, hitDir, false);
    }
}

// Applies one hit: push, damage, then effects. A hit beneath water pushes and damages but shows
// nothing, since the surface hit has already shown its effect.
void WeaponBehavior::HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast) {
    if (hit.collider == nullptr) {
        return;
    }
    // Kinematic bodies and those without gravity are not pushed. directionArg is not normalized
    // here, so its length scales the push as well.
    if (Rigidbody* body = hit.rigidbody; body != nullptr && !body->isKinematic() && body->useGravity()) {
        // The force of one physics step, given at once.
        body->addForceAtPosition(directionArg * (static_cast<float>(force) / kPushDivisor), hit.point,
                                 ForceMode::Impulse);
    }
    // Must be set before deliverDamage, which reads it. Each pellet carries the full amount: eight
    // pellets of 10 that all strike deal 80.
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
    if (Log& log = engine().log(); log.wants(LogLevel::Debug, "weapons")) {
        log.debug("weapons", gameObject().name() + " struck " + hit.gameObject().name() + " on layer " +
                                 std::to_string(hit.gameObject().layer()));
    }
    deliverDamage(hit.gameObject(), directionArg);
    if (isSecondCast) {
        return;
    }
    const bool melee = meleeActive || meleeSwingDelay != 0.0f;
    GameObject& struck = hit.gameObject();
    if (struck.compareTag("Flesh") || struck.compareTag("Companion")) {
        // Past the limit only the effect is left out; the damage has been delivered above.
        if (++hitCount > kFleshImpactLimit) {
            return;
        }
        const Transform* cam = cameraTransform();
        // Moves the effect back towards the camera so that it shows in front of the body; without
        // a camera it stays on the hit point.
        const Vector3 back = cam != nullptr ? cam->forward() * kFleshPullBack : Vector3{};
        showEffect({ShotEffect::Kind::Impact, hit.point - back, hit.normal, hit.collider, melee, true});
        return;
    }
    showEffect({ShotEffect::Kind::Impact, hit.point, hit.normal, hit.collider, melee, false});
    // Triggers have no visible surface to mark, so they get the impact alone.
    if (!hit.collider->isTrigger()) {
        showEffect({ShotEffect::Kind::BulletMark, hit.point, hit.normal, hit.collider, melee, false});
    }
}

// Hands damageAmt to the receiver that the target's layer stands for. Player and unknown layers
// take nothing from this weapon.
void WeaponBehavior::deliverDamage(GameObject& target, const Vector3& directionArg) {
    switch (hitKindOf(target.layer(), true)) {
        case HitKind::Soldier: {
            const Transform* cam = cameraTransform();
            SoldierHit shot;
            shot.damage = damageAmt;
            shot.attackDir = directionArg;
            shot.attackerPos = cam != nullptr ? cam->position() : transform().position();
            shot.attacker = &gameObject();
            shot.isPlayer = true;
            // hitSoldier returns a count and the player's hit time is updated once for each; zero
            // means no hit is reported.
            for (int taken = hitSoldier(target, shot); taken > 0; --taken) {
                notifyHit();
            }
            break;
        }
        case HitKind::Prop:
            if (hitProp(target, damageAmt)) {
                notifyHit();
            }
            break;
        case HitKind::Player:
        case HitKind::None:
            break;
    }
}

void WeaponBehavior::notifyHit() {
    if (GameObject* player = playerObj_.get()) {
        if (auto* receiver = player->getComponent<PlayerDamageReceiver>()) {
            receiver->UpdateHitTime();
        }
    }
}

// Launches one projectile from the pool along the camera's forward plus spread. With
// pullProjectileForce the charge scales the impulse: force 30, minimum 5 and half a charge give
// 20.
void WeaponBehavior::launchProjectile() {
    const Transform* cam = cameraTransform();
    const float impulse =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    const Vector3 along = cam != nullptr ? cam->forward() + SprayDirection() : Vector3{};
    // The order matters: the camera test guards the dereference, and the launch stands before the
    // projectileLogged_ test because a launch skipped by it would end all shots after the first
    // warning.
    if ((cam == nullptr || launchFromPool(projectilePoolIndex, *cam, projSpawnForward, along, impulse,
                                          fireHoldMult) == nullptr) &&
        !projectileLogged_) {
        // The round is spent all the same.
        engine().log().warning("Weapon " + gameObject().name() + ": no projectile pool for slot " +
                               std::to_string(projectilePoolIndex) + "; the shot launches nothing");
        projectileLogged_ = true;
    }
    // Uses up the charge; offhandMelee refuses a swing until fireHoldMult is back at zero.
    fireHoldTimer = fireHoldMult = 0.0f;
}

}  // namespace fl
