// The weapon's reloads: a whole magazine, or shell by shell, started by the key, by an empty magazine or
// by the body, and cancelled by a run.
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

// Checks rounds, timing and the fire button here; melee, sprint and level-start checks are left to
// Reload.
void WeaponBehavior::manualReload() {
    if (input.reloadPress && !reloading && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
        sinceLastShot() > fireRate && !input.fireHold) {
        // While this is true, cancelReload gives no rounds for a magazine reload cut short,
        // however late the cancel.
        sprintReloadState = true;
        startRoutine(Reload(), "Reload");
    }
}

// True says that the routine was started, not that rounds are going in: Reload can still return at
// its own guard.
bool WeaponBehavior::CheckForReload() {
    if (!reloading && ammo > 0 && doReload && bulletsLeft < bulletsPerClip && sinceLastShot() > fireRate &&
        !input.fireHold) {
        sprintReloadState = true;
        startRoutine(Reload(), "Reload");
        return true;
    }
    return false;
}

void WeaponBehavior::reloadControl() {
    const PlayerFrame& s = surroundings;
    lastReload = now() < reloadLastStartTime + reloadLastTime;
    if (!doReload || meleeActive) {
        return;
    }
    const bool sprintCancel =
        s.sprintActive && !s.sprintReload && !input.fireHold && !s.cancelSprint && s.moving;
    // Held fire breaks off a shell reload once two steps are in (with bulletsToReload at 1, from
    // bulletsReloaded 2 on) and reloadTime has passed since the last step ended.
    const bool fireCancel = isShellReload() && input.fireHold && bulletsReloaded >= 2 * bulletsToReload &&
                            now() > reloadEndTime + reloadTime;
    if (sprintCancel || fireCancel || s.hideWeapon) {
        if (reloading) {
            cancelReload();
        }
        // Leaves even when nothing was reloading, so the automatic reload below cannot start under
        // a condition that would cancel it.
        return;
    }
    if (bulletsLeft < 1 && sinceLastShot() > fireRate && (canShoot || s.sprintReload) && ammo > 0 &&
        !reloading && !inventorySwitching() && !s.hideWeapon && drawDelayPassed()) {
        startRoutine(Reload(), "Reload");
    }
}

void WeaponBehavior::cancelReload() {
    reloading = false;
    stopRoutines("Reload");
    if (isShellReload()) {
        // Back at 0, so the next shell reload puts its first step in without waiting.
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNone;
        return;
    }
    // Past the half, the reload counts as done. With reloadTime 2 and a start at 10, a cancel at
    // 11.5 fills the magazine and one at 10.8 does not.
    if (now() > reloadStartTime + 0.5f * reloadTime && !sprintReloadState) {
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        fillMagazine();
        sprintReloadState = true;
    } else if (AudioSource* other = source(1)) {
        other->setClip("");
    }
}

// A whole magazine's worth from the spare rounds, or what is left of them.
void WeaponBehavior::putAway() {
    surroundings.zoomed = false;
    // Has to read reloading before it is cleared below.
    if (isShellReload() && reloading) {
        bulletsReloaded = 0;
    }
    reloading = false;
    stopRoutines("Reload");
}

void WeaponBehavior::fillMagazine() {
    // Callers set bulletsNeeded first. With 10 of 30 loaded and 15 spare, the magazine ends at 25
    // and ammo at 0; with 50 spare, both end at 30.
    if (ammo < bulletsNeeded) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    }
}

Routine WeaponBehavior::Reload() {
    const PlayerFrame& s = surroundings;
    const bool sprintMove = std::abs(s.inputX) > 0.75f || std::abs(s.inputY) > 0.75f;
    if (meleeActive || s.hideWeapon || engine().time().timeSinceSceneLoad() <= kLevelSettleTime ||
        (s.sprintActive && sprintMove && !s.cancelSprint && !s.sprintReload) || ammo < 1) {
        co_return;
    }
    unzoom();
    MissionEvents::get().scopeShown(false);
    const bool shells = isShellReload();
    if (!shells) {
        playOther(reloadSnd);
    }
    reloading = true;
    reloadStartTime = now();
    burstState = false;
    burstShotsFired = 0;
    // The first shell step goes in at once; later steps wait reloadTime, as a whole magazine does.
    if (!shells || bulletsReloaded > 0) {
        co_await waitSeconds(reloadTime);
    }
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!shells) {
        reloading = false;
        fillMagazine();
        co_return;
    }
    const int step = bulletsToReload;
    const int needed = bulletsNeeded;
    // A step is trimmed to the gap or to the spare rounds: with 7 of 8 loaded and a step of 2,
    // needed is 1 and one round is taken.
    if (needed >= step) {
        if (ammo >= step) {
            bulletsLeft += step;
            ammo -= step;
            bulletsReloaded += step;
        } else {
            bulletsLeft += ammo;
            ammo = 0;
        }
    } else if (ammo >= needed) {
        bulletsLeft = bulletsPerClip;
        ammo -= needed;
        bulletsReloaded += step;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
    // needed was counted before loading, so 0 means that this pass found the magazine full, which
    // ends the chain of passes.
    if (needed < 1) {
        reloading = false;
        bulletsReloaded = 0;
        co_return;
    }
    startRoutine(Reload(), "Reload");
    std::string clip = reloadSnd;
    // With a step of 1 and rounds to spare, needed 3 keeps the usual clip; needed 1, or no rounds
    // left, makes this the last step.
    if (!(needed > step && ammo > 0)) {
        clip = reloadLastSnd;
        reloadLastStartTime = now();
        reloading = false;
    }
    if (AudioSource* other = source(1)) {
        const float scale = engine().time().timeScale();
        other->setVolume(1.0f);
        // The pitch follows the time scale: at 0.5 it falls between 0.475 and 0.5.
        other->setPitch(engine().random().range(0.95f * scale, scale));
    }
    playOther(clip);
    reloadEndTime = now();
}

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    (void)neutralAnim;  // the weapon's "Neutral" pose comes with its animations
    fireOnReleaseState_ = pullAnimState_ = releaseAnimState_ = false;
    fireHoldTimer = fireHoldMult = 0.0f;
    if (AudioSource* other = source(1)) {
        other->stop();
    }
}

}  // namespace fl
