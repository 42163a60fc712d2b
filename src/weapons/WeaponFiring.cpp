// When the weapon fires: the trigger and its fire modes (semi-automatic, bursts, release-fire, the
// off-hand swing), the gates a shot must pass and the clock it is scheduled on.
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
#include "weapons/WeaponOwner.h"
#include "weapons/WeaponTuning.h"

namespace fl {

using namespace weapon_tuning;

// Turns the trigger into shots for each fire mode. A release-fire weapon ignores the held button
// here and fires on doReleaseFire, which releaseFire sets once the draw has been let go. With no
// trigger, semiState and burstHold are cleared, and that is what arms the next semi-automatic shot
// or burst.
void WeaponBehavior::fireInput() {
    const bool trigger = fireOnRelease ? doReleaseFire : input.fireHold;
    if (!trigger || (!fireOnRelease && meleeActive) || (fireOnRelease && waterFireState)) {
        semiState = false;
        burstHold = false;
        return;
    }
    if (semiAuto) {
        Fire();
        // Set after Fire, since fireGatesPass refuses a semi-automatic shot while it is set. It is
        // set even when Fire refused, so a press made at a bad moment is used up and the trigger
        // must be let go first.
        semiState = true;
    } else if (burstFire) {
        // A press only starts the burst; burstContinuation fires it. burstHold outlives
        // burstState, so a trigger kept down does not start a second burst.
        if (!burstState && !burstHold) {
            burstState = true;
            burstHold = true;
        }
    } else {
        Fire();
    }
}

// Carries a started burst on without the trigger. Calls that Fire refuses cost nothing, because
// burstShotsFired is raised in FireOneShot and not here.
void WeaponBehavior::burstContinuation() {
    if (burstState && burstFire) {
        // An interrupted burst is dropped, not resumed, and its count goes back to zero so that
        // the next one has its full length.
        if (!canShoot || reloading || inventorySwitching() || !drawDelayPassed()) {
            burstState = false;
            burstShotsFired = 0;
        } else {
            if (burstShotsFired < burstShots) {
                Fire();
            }
            if (burstShotsFired >= burstShots) {
                burstState = false;
                burstShotsFired = 0;
            }
        }
    }
    if (sinceLastShot() > 0.2f) {
        shooting = false;
    }
}

// Runs the draw and release of a release-fire weapon over many calls: draw and charge, end of the
// pull, then the shot. With pullTime 0.5 and releaseTime 0.2, a pull begun at 10.0 and let go at
// 10.3 ends just after 10.5 and releases just after 10.7.
void WeaponBehavior::releaseFire() {
    const PlayerFrame& s = surroundings;
    if (!fireOnRelease || ammo <= 0 || meleeActive || s.rotating || grenadeShown() || s.holdingObject ||
        s.hideWeapon || hideAnimState_) {
        return;
    }
    const bool drawing = (input.fireHold && !quickThrowRunning()) || grenadePulled();
    if (drawing) {
        if (sinceLastShot() > fireRate && now() - releaseTimer_ > releaseTime) {
            if (fireHoldTimer < maxHoldTime) {
                fireHoldTimer += engine().time().deltaTime();
            }
            // The timer can pass maxHoldTime by part of a frame, hence the cap at 1. Held 0.5 s of
            // 2 s gives 0.25; a maxHoldTime of zero counts as a full charge and avoids the
            // division.
            fireHoldMult = maxHoldTime > 0.0f ? std::min(fireHoldTimer / maxHoldTime, 1.0f) : 1.0f;
            // Both flags must be clear, so sound and timer start once a draw, and a new press
            // during the release cannot restart the pull.
            if (!pullAnimState_ && !releaseAnimState_) {
                playOther(pullSnd);
                pullTimer_ = now();
                pullAnimState_ = releaseAnimState_ = true;
                fireOnReleaseState_ = true;
                doReleaseFire = false;
            }
        }
        // drawing was worked out before this call, so this pass still returns and the release
        // steps wait for a later one.
        if (grenadePulled() && !input.grenadeHold) {
            inventory()->grenadePullReleased();
        }
        return;
    }
    if (fireOnReleaseState_ && now() - pullTimer_ > pullTime && drawDelayPassed()) {
        pullAnimState_ = false;
        releaseTimer_ = now();
        fireOnReleaseState_ = false;
    }
    if (!fireOnReleaseState_ && now() - releaseTimer_ > releaseTime && releaseAnimState_) {
        // A reload in progress swallows the shot, but the flag below is cleared all the same so
        // that the next draw can start.
        if (!(doReload && reloading)) {
            doReleaseFire = true;
            if (AudioSource* other = source(1)) {
                other->stop();
            }
        }
        releaseAnimState_ = false;
        grenadeReleased();
    }
}

// Starts and ends the off-hand swing. The swing goes through Fire like a shot; meleeActive lets it
// past the ammunition, reload and weapon-switch gates.
void WeaponBehavior::offhandMelee() {
    const PlayerFrame& s = surroundings;
    if (!offhandMeleeAttack || s.holdingObject || s.hideWeapon || s.rotating ||
        (s.lookPitch < -70.0f && !allowDownwardMelee)) {
        return;
    }
    // With nothing loaded and nothing spare, a press of the fire button counts as a melee press.
    const bool emptyGun = meleeIfNoAmmo && isGun() && ammo == 0 && bulletsLeft == 0 && input.firePress;
    if ((input.meleePress || emptyGun) && !meleeActive && sinceLastShot() > fireRate &&
        now() - lastMeleeTime > meleeAttackTime && !quickThrowRunning() && fireHoldMult == 0.0f &&
        drawDelayPassed() && !(s.prone && s.moving) && !burstState) {
        meleeActive = true;
        lastMeleeTime = now();
        // Clears the schedule so that the spacing after the last gun shot does not make Fire
        // refuse the swing.
        lastFireTime = nextFireTime = 0.0;
        stopRoutines("Reload");
        reloading = false;
        if (AudioSource* other = source(1)) {
            other->setClip("");
        }
        Fire();
    }
    // castMelee and HitObject read meleeActive when the swing lands, so meleeAttackTime must
    // outlast the delays in FireOneShot for the off-hand range and damage to apply.
    if (meleeActive && now() - lastMeleeTime > meleeAttackTime) {
        meleeActive = false;
    }
}

// May be called every frame; a shot is accepted only when the gates pass and the schedule says it
// is due. With fireRate 0.1 and the last shot scheduled at 10.0, nothing passes before 10.08, and
// from there the shot waits until it is within schedulingTime of 10.1.
void WeaponBehavior::Fire() {
    if (!fireGatesPass()) {
        return;
    }
    const double time = fireClock();
    if (time < lastFireTime + 0.8 * fireRate) {
        return;
    }
    // Each shot moves nextFireTime on by just one fireRate. Left in the past after a pause, it
    // would let shots through early until it had caught up.
    if (time > lastFireTime + firingPauseMinimumTime) {
        nextFireTime = time;
    }
    // In slow motion the spacing is also checked against now(), so a shot the audio clock would
    // already allow still waits a full fireRate.
    if (engine().time().timeScale() < 1.0f && now() < shootStartTime + fireRate) {
        return;
    }
    if (time <= nextFireTime - schedulingTime) {
        return;
    }
    acceptShot();
}

bool WeaponBehavior::fireGatesPass() {
    if (misconfigured_ || unarmed) {
        return false;
    }
    if (!MissionEvents::get().missionRunning()) {
        return false;
    }
    // A weapon that cannot be rate-limited fires at most once a frame, whoever calls.
    if (fireRate <= 0.0f && shotThisFrame_) {
        return false;
    }
    const PlayerFrame& s = surroundings;
    if (!meleeActive) {
        // Weapons that reload fire from bulletsLeft, the others straight from ammo; spendRound
        // takes from the same counter. A swing needs neither.
        if ((doReload && bulletsLeft < 1) || (!doReload && ammo < 1) || (semiAuto && semiState)) {
            return false;
        }
    }
    if (s.rotating || (disableFiring && s.thirdPersonActive)) {
        return false;
    }
    if ((s.holdingBreath && isGun() && !fireableUnderwater) || s.lowerGunForSwim) {
        // Clearing cantFireState plays the sound once rather than on every refused call.
        // waterFireState then makes fireInput ignore a release-fire trigger.
        if (cantFireState) {
            playOther(noammoSnd);
            cantFireState = false;
            waterFireState = true;
        }
        return false;
    }
    if (reloading && !meleeActive) {
        if (!isShellReload()) {
            return false;
        }
        // Through a shell-by-shell reload only once two steps have loaded and the current step is over.
        if (!(bulletsReloaded >= 2 * bulletsToReload && now() > reloadEndTime + reloadTime)) {
            return false;
        }
    }
    // A released shot or a swing has already waited out its own timing, so it skips the canShoot,
    // weapon-switch and recovery checks, but not the ready time at the end.
    const bool due = doReleaseFire || meleeActive;
    if ((!canShoot || inventorySwitching()) && !due) {
        return false;
    }
    if (now() - recoveryTime < recoveryTimeAmt && !s.thirdPersonActive && !due) {
        return false;
    }
    return now() > startTime + readyTimeAmt;
}

// The audio clock while sound runs, so fast weapons neither drift with the frame rate nor cut their own
// sound off; game time while it stands still or for slow weapons.
double WeaponBehavior::fireClock() {
    const auto* audio = engine().system<AudioSystem>();
    // Without an audio system the clock equals oldTime_, which reads as standing still and selects
    // game time.
    const double clock = audio != nullptr ? audio->audioClock() : oldTime_;
    if (clock == oldTime_ || fireRate >= 0.3f) {
        if (!audioDisabled_) {
            // The two clocks are unrelated: a last shot at 500 on the audio clock would block a
            // game clock at 30 for minutes. Done only on the change, since clearing the schedule
            // on each call would undo the rate limit.
            lastFireTime = nextFireTime = 0.0;
            audioDisabled_ = true;
        }
        return engine().time().gameTime();
    }
    if (audioDisabled_) {
        // Back on the audio clock: a schedule kept in game time would stall the weapon.
        lastFireTime = nextFireTime = 0.0;
    }
    audioDisabled_ = false;
    return clock;
}

void WeaponBehavior::acceptShot() {
    if (Log& log = engine().log(); log.wants(LogLevel::Debug, "weapons")) {
        log.debug("weapons", gameObject().name() + " fires: " + std::to_string(bulletsLeft) + " loaded, " +
                                 std::to_string(ammo) + " spare");
    }
    firePitch = engine().random().range(0.96f, 1.0f);
    const bool melee = meleeActive || !isGun();
    if (soundOn()) {
        if (AudioSource* fire = source(0)) {
            if (melee) {
                if (!meleeSnd.empty()) {
                    fire->playOneShot(meleeSnd, fireVol);
                }
            } else if (!fireSnd.empty()) {
                if (engine().time().timeScale() == 1.0f) {
                    // Takes the time the shot is due, so it must run before nextFireTime is moved
                    // on below.
                    PlayerAltAutoFireSources(nextFireTime);
                } else {
                    fire->playOneShot(fireSnd, fireVol);
                }
            }
        }
    }
    silentShots = melee ? true : initialSilentShots;
    // Records the due time, not the time of the call, so small delays do not add up: a shot due at
    // 10.0 but accepted at 10.02 is still followed by one due at 10.1.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (isShellReload()) {
        // Firing breaks off a shell reload, and fireGatesPass then asks for two fresh steps before
        // it can be broken off again.
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNone;
    }
    ++shotsFired_;
    shotThisFrame_ = true;
    // An earlier shot still waiting out its swing delay is dropped, so one FireOneShot runs at a
    // time.
    stopRoutines("FireOneShot");
    startRoutine(FireOneShot(), "FireOneShot");
    stopRoutines("Reload");
    reloading = false;
    if (AudioSource* other = source(1)) {
        other->setClip("");
    }
    if (!melee) {
        ++bulletsJustFired;
        showEffect({ShotEffect::Kind::MuzzleFlash, transform().position(), transform().forward()});
    }
    if (!surroundings.holdingObject) {
        shootStartTime = now();
        shooting = true;
        // The released shot is spent; left set, this would make fireInput fire again.
        doReleaseFire = false;
    }
}

}  // namespace fl
