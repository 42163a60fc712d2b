#include "weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/DamageReceivers.h"
#include "core/GameConfiguration.h"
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

namespace fl {

namespace {

constexpr float kNone = -16.0f;
constexpr float kEyeHeight = 0.8f;
constexpr float kAimFallback = 20.0f;
constexpr float kCloseHit = 1.5f;
constexpr float kCameraOffset = 0.9f;
constexpr float kMeleeRadiusFactor = 0.3f;
constexpr int kFleshImpactLimit = 3;
constexpr float kFleshPullBack = 0.2f;
constexpr float kPushDivisor = 100.0f;
constexpr float kSprintMeleeDelay = 0.15f;
constexpr float kLevelSettleTime = 2.0f;
constexpr float kOldTimeSampleInterval = 2.0f;

// Talent items of the shop: more bullets, rapid fire, rapid reload.
constexpr int kAmmoTalent = 2;
constexpr int kFireRateTalent = 3;
constexpr int kReloadTalent = 4;

struct TalentStep {
    int ammo;
    float fireRate;
    float reloadTime;
};
constexpr TalentStep kTalentSteps[] = {
    {15, 0.01f, 0.5f}, {30, 0.015f, 1.0f}, {45, 0.03f, 1.5f}, {60, 0.09f, 2.0f}};

const TalentStep* talentStep(int level) {
    return level >= 1 && level <= 4 ? &kTalentSteps[level - 1] : nullptr;
}

// The stored level of a talent the player has unlocked, if any.
std::optional<int> unlockedTalentLevel(int item) {
    const std::string unlocked = GameConfiguration::KEY_ITEM_UNLOCKED + std::to_string(item);
    if (GameConfiguration::GetIntegerKeyValue(unlocked, 0) != 1) {
        return std::nullopt;
    }
    return GameConfiguration::GetIntegerKeyValue(unlocked + GameConfiguration::KEY_ITEM_LVL_NUMBER, 0);
}

bool finite(float v) {
    return std::isfinite(v);
}

std::uint32_t maskOf(int layers) {
    return static_cast<std::uint32_t>(layers);
}

}  // namespace

void WeaponBehavior::describe(TypeBuilder<WeaponBehavior>& t) {
    t.createdWhileInactive()
        .field("weaponNumber", &WeaponBehavior::weaponNumber)
        .field("haveWeapon", &WeaponBehavior::haveWeapon)
        .field("cycleSelect", &WeaponBehavior::cycleSelect)
        .field("droppable", &WeaponBehavior::droppable)
        .field("addsToTotalWeaps", &WeaponBehavior::addsToTotalWeaps)
        .field("dropWillDupe", &WeaponBehavior::dropWillDupe)
        .field("weaponDropObj", &WeaponBehavior::weaponDropObj)
        .field("offhandThrowReadyMod", &WeaponBehavior::offhandThrowReadyMod)
        .field("unarmed", &WeaponBehavior::unarmed)
        .field("ammo", &WeaponBehavior::ammo)
        .field("maxAmmo", &WeaponBehavior::maxAmmo)
        .field("bulletsLeft", &WeaponBehavior::bulletsLeft)
        .field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
        .field("bulletsToReload", &WeaponBehavior::bulletsToReload)
        .field("doReload", &WeaponBehavior::doReload)
        .field("nonReloadWeapon", &WeaponBehavior::nonReloadWeapon)
        .field("meleeIfNoAmmo", &WeaponBehavior::meleeIfNoAmmo)
        .field("fireRate", &WeaponBehavior::fireRate)
        .field("semiAuto", &WeaponBehavior::semiAuto)
        .field("burstFire", &WeaponBehavior::burstFire)
        .field("burstAndAuto", &WeaponBehavior::burstAndAuto)
        .field("burstShots", &WeaponBehavior::burstShots)
        .field("fireModeSelectable", &WeaponBehavior::fireModeSelectable)
        .field("projectileCount", &WeaponBehavior::projectileCount)
        .field("fireableUnderwater", &WeaponBehavior::fireableUnderwater)
        .field("disableFiring", &WeaponBehavior::disableFiring)
        .field("silentShots", &WeaponBehavior::silentShots)
        .field("PistolSprintAnim", &WeaponBehavior::PistolSprintAnim)
        .field("readyTime", &WeaponBehavior::readyTime)
        .field("fireOnRelease", &WeaponBehavior::fireOnRelease)
        .field("pullTime", &WeaponBehavior::pullTime)
        .field("releaseTime", &WeaponBehavior::releaseTime)
        .field("maxHoldTime", &WeaponBehavior::maxHoldTime)
        .field("meleeSwingDelay", &WeaponBehavior::meleeSwingDelay)
        .field("tpMeleeSwingDelay", &WeaponBehavior::tpMeleeSwingDelay)
        .field("offhandMeleeAttack", &WeaponBehavior::offhandMeleeAttack)
        .field("meleeAttackTime", &WeaponBehavior::meleeAttackTime)
        .field("offhandMeleeDelay", &WeaponBehavior::offhandMeleeDelay)
        .field("offhandMeleeRange", &WeaponBehavior::offhandMeleeRange)
        .field("offhandMeleeDamage", &WeaponBehavior::offhandMeleeDamage)
        .field("allowDownwardMelee", &WeaponBehavior::allowDownwardMelee)
        .field("damage", &WeaponBehavior::damage)
        .field("force", &WeaponBehavior::force)
        .field("range", &WeaponBehavior::range)
        .field("bulletMask", &WeaponBehavior::bulletMask)
        .field("projectilePoolIndex", &WeaponBehavior::projectilePoolIndex)
        .field("projSpawnForward", &WeaponBehavior::projSpawnForward)
        .field("projectileForce", &WeaponBehavior::projectileForce)
        .field("pullProjectileForce", &WeaponBehavior::pullProjectileForce)
        .field("minimumProjForce", &WeaponBehavior::minimumProjForce)
        .field("shotSpread", &WeaponBehavior::shotSpread)
        .field("useRecoilIncrease", &WeaponBehavior::useRecoilIncrease)
        .field("shotsBeforeRecoil", &WeaponBehavior::shotsBeforeRecoil)
        .field("viewKickIncrease", &WeaponBehavior::viewKickIncrease)
        .field("aimDirRecoilIncrease", &WeaponBehavior::aimDirRecoilIncrease)
        .field("useWeaponKick", &WeaponBehavior::useWeaponKick)
        .field("kickUp", &WeaponBehavior::kickUp)
        .field("kickSide", &WeaponBehavior::kickSide)
        .field("kickRoll", &WeaponBehavior::kickRoll)
        .field("useViewClimb", &WeaponBehavior::useViewClimb)
        .field("viewClimbUp", &WeaponBehavior::viewClimbUp)
        .field("viewClimbSide", &WeaponBehavior::viewClimbSide)
        .field("viewClimbRight", &WeaponBehavior::viewClimbRight)
        .field("useTracers", &WeaponBehavior::useTracers)
        .field("reloadTime", &WeaponBehavior::reloadTime)
        .field("reloadLastTime", &WeaponBehavior::reloadLastTime)
        .field("fireSnd", &WeaponBehavior::fireSnd)
        .field("meleeSnd", &WeaponBehavior::meleeSnd)
        .field("reloadSnd", &WeaponBehavior::reloadSnd)
        .field("reloadLastSnd", &WeaponBehavior::reloadLastSnd)
        .field("noammoSnd", &WeaponBehavior::noammoSnd)
        .field("readySnd", &WeaponBehavior::readySnd)
        .field("pullSnd", &WeaponBehavior::pullSnd)
        .field("fireVol", &WeaponBehavior::fireVol)
        .method("InitializeWeapon", &WeaponBehavior::InitializeWeapon)
        .method("Fire", &WeaponBehavior::Fire);
}

float WeaponBehavior::now() const {
    return static_cast<float>(engine().time().gameTime());
}

// ---- Creation -------------------------------------------------------------------------------------

void WeaponBehavior::onCreated() {
    applyTalents();
    findLinks();
    checkSettings();
    if (!unarmed) {
        if (isGun()) {
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
        } else {
            bulletsLeft = bulletsPerClip;
        }
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
        liquidMask = static_cast<int>(maskOf(bulletMask) & ~layerBit(kWaterLayer));
        shootStartTime = -1.0f;
        shotSpreadAmt = shotSpread;
        initialSilentShots = silentShots;
        ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
        bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
        recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
    }
}

void WeaponBehavior::applyTalents() {
    Log& log = engine().log();
    if (const auto level = unlockedTalentLevel(kAmmoTalent)) {
        ammoLvl = *level;
        log.info("Ammo Lvl : " + std::to_string(*level));
        if (const TalentStep* step = talentStep(*level)) {
            ammo += step->ammo;
            maxAmmo += step->ammo;
        }
    }
    if (const auto level = unlockedTalentLevel(kFireRateTalent)) {
        fireRateLvl = *level;
        log.info("Fire Rate Lvl : " + std::to_string(*level));
        if (const TalentStep* step = talentStep(*level)) {
            fireRate -= step->fireRate;
        }
    }
    if (const auto level = unlockedTalentLevel(kReloadTalent)) {
        reloadLvl = *level;
        log.info("Reload Lvl : " + std::to_string(*level));
        if (const TalentStep* step = talentStep(*level)) {
            reloadTime -= step->reloadTime;
        }
    }
}

// Settings that cannot give a defined shot are reported once, naming the weapon, and either corrected
// to a defined behaviour or make the weapon refuse to fire.
void WeaponBehavior::checkSettings() {
    Log& log = engine().log();
    const std::string who = "Weapon " + gameObject().name() + ": ";
    if (unarmed) {
        return;
    }
    const auto refuse = [&](const std::string& why) {
        log.error(who + why + "; it does not fire");
        misconfigured_ = true;
    };
    if (!finite(fireRate)) {
        refuse("fireRate is not a number");
    } else if (fireRate <= 0.0f) {
        log.warning(who + "fireRate " + std::to_string(fireRate) +
                    " is not above 0; it fires at most once a frame");
    }
    if (projectileCount < 1) {
        refuse("projectileCount " + std::to_string(projectileCount) + " is below 1");
    }
    if (isGun() && doReload && bulletsPerClip < 1) {
        refuse("bulletsPerClip " + std::to_string(bulletsPerClip) + " leaves no room in the magazine");
    }
    if (!finite(shotSpread) || !finite(kickUp) || !finite(kickSide) || !finite(kickRoll) || !finite(range) ||
        !finite(reloadTime) || !finite(meleeSwingDelay) || !finite(viewClimbUp) || !finite(viewClimbSide) ||
        !finite(viewClimbRight) || !finite(aimDirRecoilIncrease) || !finite(viewKickIncrease)) {
        refuse("a spread, recoil, range or timing setting is not a number");
    }
    if (useRecoilIncrease && (aimDirRecoilIncrease <= 0.0f || viewKickIncrease <= 0.0f)) {
        log.warning(who + "recoil increase divisors must be above 0; recoil does not grow");
        useRecoilIncrease = false;
    }
    if (burstFire && burstShots < 1) {
        log.warning(who + "a burst of " + std::to_string(burstShots) +
                    " shots is no fire mode; it fires semi-automatic");
        burstFire = false;
        burstAndAuto = false;
        semiAuto = true;
    }
    if (bulletMask == 0 && !fireOnRelease) {
        log.warning(who + "bulletMask is 0; its shots hit nothing");
    }
    if (projectilePoolIndex < 0) {
        log.warning(who + "projectilePoolIndex " + std::to_string(projectilePoolIndex) +
                    " is no pool slot; it launches nothing");
    }
    if (doReload && bulletsToReload < 1 && bulletsPerClip >= 1) {
        log.warning(who + "bulletsToReload below 1 loads nothing; it reloads whole magazines");
        bulletsToReload = bulletsPerClip;
    }
}

void WeaponBehavior::findLinks() {
    // The weapon holder carries every weapon and their three audio sources; the camera is above it.
    sources_.clear();
    if (Transform* parent = transform().parent()) {
        weaponObj_ = Handle<GameObject>(&parent->gameObject());
        inventory_ = Handle<PlayerWeapons>(parent->gameObject().getComponent<PlayerWeapons>());
        for (AudioSource* s : parent->gameObject().getComponents<AudioSource>()) {
            sources_.emplace_back(s);
        }
    }
    camera_ = Handle<GameObject>(weaponCamera(*this));
    GameObject* player = weaponOwner(*this);
    playerObj_ = Handle<GameObject>(player);
    if (const auto* capsule = player->getComponent<CapsuleCollider>()) {
        capsuleRadius_ = capsule->radius();
    }
}

void WeaponBehavior::onEnabled() {
    // A weapon carried by an inventory is made ready by it on every switch; one on its own when shown.
    if (!inventory_) {
        InitializeWeapon();
    }
}

bool WeaponBehavior::inventorySwitching() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->switching;
}

bool WeaponBehavior::quickThrowRunning() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->offhandThrowActive;
}

bool WeaponBehavior::grenadeShown() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->displayingGrenade;
}

// This is the inventory's grenade and its quick throw has drawn it.
bool WeaponBehavior::grenadePulled() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->pullGrenadeState && inv->GrenadeWeaponBehaviorComponent.get() == this;
}

void WeaponBehavior::grenadeReleased() {
    PlayerWeapons* inv = inventory();
    if (inv != nullptr && inv->offhandThrowActive && inv->GrenadeWeaponBehaviorComponent.get() == this) {
        inv->grenadeThrownState = true;
    }
}

void WeaponBehavior::InitializeWeapon() {
    findLinks();
    firingPauseMinimumTime = fireRate;
    CancelWeaponPull(false);
    hideEmptyWeapon();
    const bool emptyThrowable = !doReload && ammo < 1 && meleeSwingDelay == 0.0f;
    if (!unarmed && !emptyThrowable && engine().time().timeSinceSceneLoad() >= kLevelSettleTime &&
        inventorySwitching()) {
        stopRoutines("Reload");
        reloading = false;
        startTime = now();
        if (isOffhandThrow) {
            // Back from a quick throw: drawn faster, silently.
            readyTimeAmt = readyTime * offhandThrowReadyMod;
            isOffhandThrow = false;
            return;
        }
        readyTimeAmt = readyTime;
        playOther(readySnd);
    }
}

// ---- The frame ------------------------------------------------------------------------------------

// The camera that carries this weapon, or the main one when that carries no view of its own.
const GameObject* WeaponBehavior::viewCamera() const {
    const GameObject* cam = camera_.get();
    if (cam != nullptr && cam->getComponent<PlayerFramePart>() != nullptr) {
        return cam;
    }
    const PlayerSlot* slot = PlayerSlot::get();
    return slot != nullptr ? slot->cameraObject() : cam;
}

// This frame's vitals, stance, camera and buttons, as the player's parts fill them.
void WeaponBehavior::sensePlayer() {
    surroundings = readPlayerFrame(playerObj_.get(), viewCamera());
    surroundings.capsuleRadius = capsuleRadius_;
    if (const Transform* cam = cameraTransform()) {
        const float up = std::clamp(cam->forward().y, -1.0f, 1.0f);
        surroundings.lookPitch = std::asin(up) * (180.0f / 3.14159265f);
    }
    const PlayerControls& c = surroundings.controls;
    input.fireHold = c.held(Control::Fire);
    input.firePress = c.pressed(Control::Fire);
    input.reloadPress = c.pressed(Control::Reload);
    input.fireModePress = c.pressed(Control::FireMode) || c.pressed(Control::DpadUp);
    input.meleePress = c.pressed(Control::Melee);
    input.grenadeHold = c.held(Control::ThrowGrenade);
    input.flashlightPress = c.pressed(Control::Flashlight);
    input.zoomPress = c.pressed(Control::Zoom);
}

// The weapon hides itself when it has nothing left to throw; the body lowers it for the frame.
void WeaponBehavior::hideEmptyWeapon() {
    if (unarmed || doReload || nonReloadWeapon || ammo >= 1) {
        return;
    }
    surroundings.hideWeapon = true;
    askPlayer(playerObj_.get(), [](PlayerFramePart& part) { part.lowerWeapon(); });
}

void WeaponBehavior::unzoom() {
    surroundings.zoomed = false;
    askPlayer(playerObj_.get(), [](PlayerFramePart& part) { part.unzoom(); });
}

void WeaponBehavior::refreshWeaponRay() {
    const Transform* cam = cameraTransform();
    const Transform* parent = transform().parent();
    if (cam == nullptr || parent == nullptr) {
        return;
    }
    const Vector3 target = cam->position() + parent->forward() * kAimFallback;
    weaponLookDirection = (target - cam->position()).normalized();
}

void WeaponBehavior::update() {
    const Time& time = engine().time();
    if (time.timeScale() <= 0.0f || time.deltaTime() <= 0.0f) {
        return;
    }
    shotThisFrame_ = false;
    sensePlayer();
    refreshWeaponRay();
    hideEmptyWeapon();
    if (!unarmed && surroundings.hitPoints >= 1.0f) {
        reloadControl();
        shootPermission();
        dryFire();
        fireModeKey();
        if (sinceLastShot() > fireRate + 0.2f) {
            bulletsJustFired = 0;
        }
    }
    if (AudioSource* other = source(1)) {
        other->setPitch(time.timeScale());
    }
    if (AudioSource* fire = source(0)) {
        fire->setPitch(firePitch * time.timeScale());
        if (AudioSource* alt = source(2)) {
            alt->setPitch(fire->pitch());
        }
    }
    if (unarmed || surroundings.hitPoints <= 0.0f) {
        return;
    }
    manualReload();
    releaseFire();
    offhandMelee();
    fireInput();
    burstContinuation();
}

void WeaponBehavior::shootPermission() {
    const PlayerFrame& s = surroundings;
    if (s.hideWeapon) {
        CancelWeaponPull(false);
        hideAnimState_ = true;
        if (PlayerWeapons* inv = inventory()) {
            inv->pullGrenadeState = inv->offhandThrowActive = inv->grenadeThrownState = false;
        }
        canShoot = !s.lowerGunForClimb;
        return;
    }
    hideAnimState_ = false;
    bool may = true;
    if (s.sprintActive || s.prone) {
        const bool noSprintMove =
            (s.forwardSprintOnly && s.inputY <= 0.0f) || (s.prone && s.inputX == 0.0f && !s.moving);
        may = (reloading && !s.sprintReload) || s.crouched || (s.zoomed && isGun()) || s.cancelSprint ||
              (s.jumping && !s.grounded) || s.fallingDistance > 0.75f || (input.fireHold && !s.prone) ||
              noSprintMove;
    }
    canShoot = may;
    if (!may) {
        sprintState_ = true;
        return;
    }
    if (sprintState_) {
        recoveryTime = now();
        sprintState_ = false;
    }
    sprintReloadState = false;
}

void WeaponBehavior::dryFire() {
    if (!input.fireHold) {
        cantFireState = true;
        waterFireState = false;
        if (now() - oldTimeChecked_ > kOldTimeSampleInterval) {
            const auto* audio = engine().system<AudioSystem>();
            oldTime_ = audio != nullptr ? audio->audioClock() : 0.0;
            oldTimeChecked_ = now();
        }
        return;
    }
    if (cantFireState && canShoot && bulletsLeft <= 0 && ammo <= 0 && doReload && !meleeIfNoAmmo) {
        playOther(noammoSnd);
        shooting = false;
        cantFireState = false;
    }
}

void WeaponBehavior::fireModeKey() {
    if (!input.fireModePress) {
        fireModeState_ = false;
        return;
    }
    if (fireModeState_ || !canShoot || reloading) {
        return;
    }
    fireModeState_ = true;
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (fireModeSelectable) {
        if (semiAuto) {
            semiAuto = false;
            burstFire = burstAndAuto;
            muzzleFlashReduction = 6.5f;
        } else if (burstAndAuto && burstFire) {
            burstFire = false;
        } else {
            semiAuto = true;
            muzzleFlashReduction = 3.5f;
        }
        if (projectileCount >= 2) {
            muzzleFlashReduction = 2.0f;
        }
    }
    playOther(noammoSnd);
}

void WeaponBehavior::manualReload() {
    if (input.reloadPress && !reloading && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
        sinceLastShot() > fireRate && !input.fireHold) {
        sprintReloadState = true;
        startRoutine(Reload(), "Reload");
    }
}

void WeaponBehavior::fireInput() {
    const bool trigger = fireOnRelease ? doReleaseFire : input.fireHold;
    if (!trigger || (!fireOnRelease && meleeActive) || (fireOnRelease && waterFireState)) {
        semiState = false;
        burstHold = false;
        return;
    }
    if (semiAuto) {
        Fire();
        semiState = true;
    } else if (burstFire) {
        if (!burstState && !burstHold) {
            burstState = true;
            burstHold = true;
        }
    } else {
        Fire();
    }
}

void WeaponBehavior::burstContinuation() {
    if (burstState && burstFire) {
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
            fireHoldMult = maxHoldTime > 0.0f ? std::min(fireHoldTimer / maxHoldTime, 1.0f) : 1.0f;
            if (!pullAnimState_ && !releaseAnimState_) {
                playOther(pullSnd);
                pullTimer_ = now();
                pullAnimState_ = releaseAnimState_ = true;
                fireOnReleaseState_ = true;
                doReleaseFire = false;
            }
        }
        if (grenadePulled() && !input.grenadeHold) {
            inventory()->pullGrenadeState = false;
        }
        return;
    }
    if (fireOnReleaseState_ && now() - pullTimer_ > pullTime && drawDelayPassed()) {
        pullAnimState_ = false;
        releaseTimer_ = now();
        fireOnReleaseState_ = false;
    }
    if (!fireOnReleaseState_ && now() - releaseTimer_ > releaseTime && releaseAnimState_) {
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

void WeaponBehavior::offhandMelee() {
    const PlayerFrame& s = surroundings;
    if (!offhandMeleeAttack || s.holdingObject || s.hideWeapon || s.rotating ||
        (s.lookPitch < -70.0f && !allowDownwardMelee)) {
        return;
    }
    const bool emptyGun = meleeIfNoAmmo && isGun() && ammo == 0 && bulletsLeft == 0 && input.firePress;
    if ((input.meleePress || emptyGun) && !meleeActive && sinceLastShot() > fireRate &&
        now() - lastMeleeTime > meleeAttackTime && !quickThrowRunning() && fireHoldMult == 0.0f &&
        drawDelayPassed() && !(s.prone && s.moving) && !burstState) {
        meleeActive = true;
        lastMeleeTime = now();
        lastFireTime = nextFireTime = 0.0;
        stopRoutines("Reload");
        reloading = false;
        if (AudioSource* other = source(1)) {
            other->setClip("");
        }
        Fire();
    }
    if (meleeActive && now() - lastMeleeTime > meleeAttackTime) {
        meleeActive = false;
    }
}

// ---- Reloads --------------------------------------------------------------------------------------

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
    const bool fireCancel = isShellReload() && input.fireHold && bulletsReloaded >= 2 * bulletsToReload &&
                            now() > reloadEndTime + reloadTime;
    if (sprintCancel || fireCancel || s.hideWeapon) {
        if (reloading) {
            cancelReload();
        }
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
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNone;
        return;
    }
    if (now() > reloadStartTime + 0.5f * reloadTime && !sprintReloadState) {
        bulletsNeeded = bulletsPerClip - bulletsLeft;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        sprintReloadState = true;
    } else if (AudioSource* other = source(1)) {
        other->setClip("");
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
    if (!shells || bulletsReloaded > 0) {
        co_await waitSeconds(reloadTime);
    }
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!shells) {
        reloading = false;
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        co_return;
    }
    const int step = bulletsToReload;
    const int needed = bulletsNeeded;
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
    if (needed < 1) {
        reloading = false;
        bulletsReloaded = 0;
        co_return;
    }
    startRoutine(Reload(), "Reload");
    std::string clip = reloadSnd;
    if (!(needed > step && ammo > 0)) {
        clip = reloadLastSnd;
        reloadLastStartTime = now();
        reloading = false;
    }
    if (AudioSource* other = source(1)) {
        const float scale = engine().time().timeScale();
        other->setVolume(1.0f);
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

// ---- Firing ---------------------------------------------------------------------------------------

void WeaponBehavior::Fire() {
    if (!fireGatesPass()) {
        return;
    }
    const double time = fireClock();
    if (time < lastFireTime + 0.8 * fireRate) {
        return;
    }
    if (time > lastFireTime + firingPauseMinimumTime) {
        nextFireTime = time;
    }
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
        if ((doReload && bulletsLeft < 1) || (!doReload && ammo < 1) || (semiAuto && semiState)) {
            return false;
        }
    }
    if (s.rotating || (disableFiring && s.thirdPersonActive)) {
        return false;
    }
    if ((s.holdingBreath && isGun() && !fireableUnderwater) || s.lowerGunForSwim) {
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
    const double clock = audio != nullptr ? audio->audioClock() : oldTime_;
    if (clock == oldTime_ || fireRate >= 0.3f) {
        if (!audioDisabled_) {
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
                    PlayerAltAutoFireSources(nextFireTime);
                } else {
                    fire->playOneShot(fireSnd, fireVol);
                }
            }
        }
    }
    silentShots = melee ? true : initialSilentShots;
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (isShellReload()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNone;
    }
    ++shotsFired_;
    shotThisFrame_ = true;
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
        doReleaseFire = false;
    }
}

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

// ---- One shot -------------------------------------------------------------------------------------

Routine WeaponBehavior::FireOneShot() {
    const bool offhand = meleeActive;
    if (offhand && surroundings.sprintActive) {
        co_await waitSeconds(kSprintMeleeDelay);
    }
    hitCount = 0;
    shotEffects_.clear();
    const bool meleeWeapon = meleeSwingDelay != 0.0f && !offhand;
    if (!meleeWeapon && !offhand) {
        if (useWeaponKick) {
            WeaponKick();
        }
        spendRound();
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
        if (projectilePoolIndex != 0 && !offhand) {
            launchProjectile();
        } else {
            castPellet(melee);
        }
    }
}

void WeaponBehavior::spendRound() {
    if (doReload) {
        --bulletsLeft;
    } else {
        --ammo;
    }
}

Vector3 WeaponBehavior::SprayDirection() {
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
        m = bulletsJustFired <= shotsBeforeRecoil
                ? 1.2f
                : std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                           1.2f / aimDirRecoilIncrease);
    }
    Random& random = engine().random();
    const float x = m * shotSpreadAmt * (1.0f - 2.0f * random.value());
    const float y = m * shotSpreadAmt * (1.0f - 2.0f * random.value());
    const Transform* frame = surroundings.thirdPersonActive ? cameraTransform() : &transform();
    const Quaternion turn = frame != nullptr ? frame->rotation() : transform().rotation();
    return turn * Vector3{x, y, 1.0f};
}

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
        const float factor = s.crouched && (s.inputX != 0.0f || s.inputY != 0.0f) ? 2.75f : 1.75f;
        kickRollAmt = kickRoll * 0.5f;
        kickUpAmt = kickUp * factor;
        kickSideAmt = kickSide * factor;
    }
    Random& random = engine().random();
    const float side = random.range(kickSideAmt * -2.0f, kickSideAmt * 2.0f);
    const float up = random.range(kickUpAmt * 1.5f, kickUpAmt * 2.0f);
    if (!s.dzAiming) {
        randZkick = random.value() < 0.5f ? 1.5f * random.range(kickRollAmt * 0.5f, kickRollAmt)
                                          : 1.5f * random.range(-kickRollAmt, -kickRollAmt * 0.5f);
    }
    const Quaternion kickRotation = Quaternion::fromEuler(cam->localEulerAngles() - Vector3{up, side, 0.0f});
    cam->setLocalRotation(Quaternion::slerp(cam->localRotation(), kickRotation, 0.1f));
    if (!useViewClimb || s.dzAiming) {
        return;
    }
    float k = 1.0f;
    float upShare = 1.0f;
    if (useRecoilIncrease) {
        if (s.prone) {
            k = 0.5f;
        } else if (bulletsJustFired > shotsBeforeRecoil) {
            k = std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                         1.2f / viewKickIncrease);
        } else {
            k = 1.2f;
        }
        upShare = k / 6.0f;
        k *= 0.5f;
    }
    if (viewClimbUp > 0.0f) {
        recoilY_ += upShare * up * 0.125f * viewClimbUp;
    }
    if (viewClimbSide > 0.0f || viewClimbRight > 0.0f) {
        recoilX_ += k * (side * 0.25f * viewClimbSide + viewClimbRight);
    }
}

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
    const Vector3 aimStart = camPos + camFwd * d0;
    const auto aim = physics.raycast(aimStart, camFwd + direction, range, maskOf(bulletMask));
    const Vector3 aimPoint = aim ? aim->point : camPos + (camFwd + direction) * kAimFallback;
    lookDirection = (aimPoint - p).normalized();
    if (melee) {
        castMelee(camPos, camFwd);
    } else {
        castGun(camPos, camFwd, d1);
        if (useTracers) {
            showEffect({ShotEffect::Kind::Tracer, camPos, direction});
        }
    }
}

void WeaponBehavior::castGun(const Vector3& camPos, const Vector3& camFwd, float d1) {
    const PhysicsSystem& physics = engine().physics();
    const std::uint32_t mask = maskOf(bulletMask);
    if (!surroundings.thirdPersonActive) {
        const Vector3 along = surroundings.dzAiming ? weaponLookDirection + direction : direction;
        if (const auto hit = physics.raycast(camPos, along, range, mask)) {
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
    if (body->distance < kCloseHit) {
        resolve(*body, lookDirection, direction);
        return;
    }
    if (const auto hit =
            physics.raycast(camPos + camFwd * (kCameraOffset * d1), camFwd + direction, range, mask)) {
        resolve(*hit, camFwd + direction, direction);
    }
}

// A hit, and through water the hit beneath it.
void WeaponBehavior::resolve(const RaycastHit& hit, const Vector3& directionArg, const Vector3& castDir) {
    HitObject(hit, directionArg, false);
    if (hit.collider != nullptr && hit.gameObject().compareTag("Water")) {
        if (const auto below = engine().physics().raycast(hit.point, castDir, range, maskOf(liquidMask))) {
            HitObject(*below, directionArg, true);
        }
    }
}

void WeaponBehavior::castMelee(const Vector3& camPos, const Vector3& camFwd) {
    const PlayerFrame& s = surroundings;
    const PhysicsSystem& physics = engine().physics();
    const std::uint32_t mask = maskOf(bulletMask);
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    const float radius = s.capsuleRadius * kMeleeRadiusFactor;
    Vector3 along = weaponLookDirection + direction;
    float sweep = rangeAmt * (1.0f + 0.5f * s.playerHeightMod);
    float ray = rangeAmt;
    Vector3 hitDir = direction;
    if (s.thirdPersonActive) {
        along = camFwd;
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

void WeaponBehavior::HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast) {
    if (hit.collider == nullptr) {
        return;
    }
    if (Rigidbody* body = hit.rigidbody; body != nullptr && !body->isKinematic() && body->useGravity()) {
        // The force of one physics step, given at once.
        body->addForceAtPosition(directionArg * (static_cast<float>(force) / kPushDivisor), hit.point,
                                 ForceMode::Impulse);
    }
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
    deliverDamage(hit.gameObject(), directionArg);
    if (isSecondCast) {
        return;
    }
    const bool melee = meleeActive || meleeSwingDelay != 0.0f;
    GameObject& struck = hit.gameObject();
    if (struck.compareTag("Flesh") || struck.compareTag("Companion")) {
        if (++hitCount > kFleshImpactLimit) {
            return;
        }
        const Transform* cam = cameraTransform();
        const Vector3 back = cam != nullptr ? cam->forward() * kFleshPullBack : Vector3{};
        showEffect({ShotEffect::Kind::Impact, hit.point - back, hit.normal, hit.collider, melee, true});
        return;
    }
    showEffect({ShotEffect::Kind::Impact, hit.point, hit.normal, hit.collider, melee, false});
    if (!hit.collider->isTrigger()) {
        showEffect({ShotEffect::Kind::BulletMark, hit.point, hit.normal, hit.collider, melee, false});
    }
}

void WeaponBehavior::deliverDamage(GameObject& target, const Vector3& directionArg) {
    const int layer = target.layer();
    if (layer == kCharacterLayer) {
        const Transform* cam = cameraTransform();
        SoldierHit shot;
        shot.damage = damageAmt;
        shot.attackDir = directionArg;
        shot.attackerPos = cam != nullptr ? cam->position() : transform().position();
        shot.attacker = &gameObject();
        shot.isPlayer = true;
        if (auto* soldier = target.getComponent<SoldierDamageReceiver>();
            soldier != nullptr && soldier->receivesHits()) {
            soldier->ApplyDamage(shot);
            notifyHit();
        }
        if (auto* part = target.getComponent<BodyPartDamageReceiver>();
            part != nullptr && part->receivesHits()) {
            part->ApplyDamage(shot);
            notifyHit();
        }
        return;
    }
    if (layer == 0 || layer == 1) {
        if (auto* prop = target.getComponent<PropDamageReceiver>()) {
            prop->ApplyDamage(damageAmt);
            notifyHit();
        }
    }
}

void WeaponBehavior::notifyHit() {
    if (GameObject* player = playerObj_.get()) {
        if (auto* receiver = player->getComponent<PlayerDamageReceiver>()) {
            receiver->UpdateHitTime();
        }
    }
}

void WeaponBehavior::launchProjectile() {
    // The projectile pools are not in the scene yet: the round is spent and nothing flies.
    if (!projectileLogged_) {
        engine().log().warning("Weapon " + gameObject().name() + ": no projectile pool for slot " +
                               std::to_string(projectilePoolIndex) + "; the shot launches nothing");
        projectileLogged_ = true;
    }
    fireHoldTimer = fireHoldMult = 0.0f;
}

// Every effect of a shot passes here; the impact and pooling side shows them.
void WeaponBehavior::showEffect(const ShotEffect& effect) {
    shotEffects_.push_back(effect);
}

// ---- Links and sounds -----------------------------------------------------------------------------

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
