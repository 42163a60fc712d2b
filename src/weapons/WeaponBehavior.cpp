/*
 * Runs one weapon of the player: applies shop talents to its settings, checks them, readies it on
 * a switch and decides during play whether it may fire. onCreated settles the settings first, and
 * InitializeWeapon prepares the weapon again whenever it is drawn. An update copies the player's
 * vitals, stance and buttons into surroundings and input before anything else; the later steps
 * read those copies and pass results on through canShoot, reloading and a few latches. Questions
 * about switching and quick throws go to the PlayerWeapons on the parent object.
 */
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

namespace {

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

// Levels count from 1 and the table from 0, so level 3 reads entry 2: 45 rounds, 0.03 off the fire
// rate and 1.5 off the reload time. Level 0 or 5 gives null, which callers treat as no bonus.
const TalentStep* talentStep(int level) {
    return level >= 1 && level <= 4 ? &kTalentSteps[level - 1] : nullptr;
}

// The stored level of a talent the player has unlocked, if any.
std::optional<int> unlockedTalentLevel(int item) {
    const std::string unlocked = GameConfiguration::KEY_ITEM_UNLOCKED + std::to_string(item);
    if (GameConfiguration::GetIntegerKeyValue(unlocked, 0) != 1) {
        return std::nullopt;
    }
    // The level's key is the unlock key with a suffix added. An unlocked talent with no stored
    // level gives 0, not an empty result: it is still logged, but talentStep finds no bonus for
    // it.
    return GameConfiguration::GetIntegerKeyValue(unlocked + GameConfiguration::KEY_ITEM_LVL_NUMBER, 0);
}

}  // namespace

void WeaponBehavior::describe(TypeBuilder<WeaponBehavior>& t) {
    // Run-time state such as canShoot, recoveryTime and muzzleFlashReduction is not registered
    // here; the code below works it out from these settings.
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

// The order matters. Talents change fireRate, reloadTime and the ammo limits, so they come before
// the checks and the clamps; clamping ammo first would measure it against the limit without the
// bonus. checkSettings also repairs bulletsToReload before it is clamped to the magazine.
void WeaponBehavior::onCreated() {
    applyTalents();
    findLinks();
    checkSettings();
    if (!unarmed) {
        if (isGun()) {
            // A gun keeps its configured rounds, held within the magazine, while other weapons
            // start full. The inner max keeps the upper bound from falling below 0, since
            // std::clamp is undefined when its bounds are reversed.
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
        } else {
            bulletsLeft = bulletsPerClip;
        }
        // Several projectiles per shot take precedence over the fire mode. fireModeKey uses the
        // same three values, so a change here must be made there too.
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
        // The same layers as bulletMask, with the water layer taken out.
        liquidMask = static_cast<int>(maskOf(bulletMask) & ~layerBit(kWaterLayer));
        shootStartTime = -1.0f;
        shotSpreadAmt = shotSpread;
        initialSilentShots = silentShots;
        ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
        bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
        recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
    }
}

// The bonuses are added to the settings themselves, so this must run once per weapon; a second
// call would add them again. With ammo 30 and maxAmmo 90, level 2 gives 60 and 120.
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
            // fireRate is the time between shots, so a smaller value fires faster: 0.15 at level 3
            // becomes 0.12. A short interval can reach 0 or less this way, which checkSettings
            // then reports.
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
    // May run several times for one weapon, so each bad setting gets its own log line;
    // misconfigured_ stays set after the first.
    const auto refuse = [&](const std::string& why) {
        log.error(who + why + "; it does not fire");
        misconfigured_ = true;
    };
    // Tested before the comparison with 0 because every ordered comparison with NaN is false, and
    // the value would slip past the next branch.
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
    // Both values are used as divisors, so 0 or less cannot give a sensible growth. Only the
    // growth is switched off; the weapon still fires.
    if (useRecoilIncrease && (aimDirRecoilIncrease <= 0.0f || viewKickIncrease <= 0.0f)) {
        log.warning(who + "recoil increase divisors must be above 0; recoil does not grow");
        useRecoilIncrease = false;
    }
    if (burstFire && burstShots < 1) {
        log.warning(who + "a burst of " + std::to_string(burstShots) +
                    " shots is no fire mode; it fires semi-automatic");
        // burstAndAuto has to go as well, because fireModeKey copies it into burstFire and would
        // bring the unusable burst back at the next mode change.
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
    // The magazine must hold at least one round for this repair to help. With bulletsPerClip 30
    // and bulletsToReload 0, a reload step becomes 30.
    if (doReload && bulletsToReload < 1 && bulletsPerClip >= 1) {
        log.warning(who + "bulletsToReload below 1 loads nothing; it reloads whole magazines");
        bulletsToReload = bulletsPerClip;
    }
}

void WeaponBehavior::findLinks() {
    // The weapon holder carries every weapon and their three audio sources; the camera is above it.
    sources_.clear();
    // This method runs at creation and again in every InitializeWeapon, which is why the source
    // list is emptied before being filled here. Without a parent it stays empty, and the inventory
    // link keeps its earlier value.
    if (Transform* parent = transform().parent()) {
        weaponObj_ = Handle<GameObject>(&parent->gameObject());
        inventory_ = Handle<PlayerWeapons>(parent->gameObject().getComponent<PlayerWeapons>());
        for (AudioSource* s : parent->gameObject().getComponents<AudioSource>()) {
            // The order of the components is their meaning: update treats index 0 as the firing
            // source, 1 as the source for other sounds and 2 as a second one that follows the
            // firing pitch.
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

// Like the three queries after it, this answers false when the weapon has no inventory, so callers
// need no check of their own.
bool WeaponBehavior::inventorySwitching() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->isSwitching();
}

bool WeaponBehavior::quickThrowRunning() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->quickThrowActive();
}

bool WeaponBehavior::grenadeShown() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->showingGrenade();
}

// This is the inventory's grenade and its quick throw has drawn it.
bool WeaponBehavior::grenadePulled() const {
    const PlayerWeapons* inv = inventory();
    return inv != nullptr && inv->grenadeDrawn(*this);
}

// May be called after any throw: the inventory ignores it unless a quick throw is running and this
// weapon is its current grenade.
void WeaponBehavior::grenadeReleased() {
    if (PlayerWeapons* inv = inventory()) {
        inv->grenadeThrown(*this);
    }
}

// Fills up to maxAmmo and tells whether all the rounds fitted. With ammo 80 and maxAmmo 90, 10
// rounds give 90 and true, while 30 also give 90 but return false, the surplus being lost.
bool WeaponBehavior::refill(int rounds) {
    const int added = ammo + rounds;
    ammo = std::min(added, maxAmmo);
    return added <= maxAmmo;
}

// Clears any half-finished pull and hides an empty throwable in every case, but starts the draw,
// with its ready time and sound, only while the inventory is switching. A weapon without an
// inventory therefore never reaches that second part.
void WeaponBehavior::InitializeWeapon() {
    findLinks();
    firingPauseMinimumTime = fireRate;
    CancelWeaponPull(false);
    hideEmptyWeapon();
    // Nothing to reload, nothing to throw and no melee swing: such a weapon is not drawn at all.
    const bool emptyThrowable = !doReload && ammo < 1 && meleeSwingDelay == 0.0f;
    // Until kLevelSettleTime has passed after a scene load, the draw is skipped, so the first
    // selection plays no ready sound.
    if (!unarmed && !emptyThrowable && engine().time().timeSinceSceneLoad() >= kLevelSettleTime &&
        inventorySwitching()) {
        // Stopping the routine midway leaves its flag behind, so reloading is cleared by hand;
        // left set, it would keep fireModeKey refusing the button.
        stopRoutines("Reload");
        reloading = false;
        startTime = now();
        if (isOffhandThrow) {
            // Back from a quick throw: drawn faster, silently.
            readyTimeAmt = readyTime * offhandThrowReadyMod;
            // The flag serves for one draw only, so the next ordinary switch uses the full
            // readyTime and the sound again. With readyTime 0.6 and a modifier of 0.5, the quick
            // draw takes 0.3.
            isOffhandThrow = false;
            return;
        }
        readyTimeAmt = readyTime;
        playOther(readySnd);
    }
}

// The camera that carries this weapon, or the main one when that carries no view of its own.
const GameObject* WeaponBehavior::viewCamera() const {
    const GameObject* cam = camera_.get();
    if (cam != nullptr && cam->getComponent<PlayerFramePart>() != nullptr) {
        return cam;
    }
    // Without a player slot the carrying camera is still returned, and that may be null.
    const PlayerSlot* slot = PlayerSlot::get();
    return slot != nullptr ? slot->cameraObject() : cam;
}

// This frame's vitals, stance, camera and buttons, as the player's parts fill them.
void WeaponBehavior::sensePlayer() {
    // The whole record is replaced, so anything kept in it must be written after this call: the
    // capsule radius here, and hideWeapon later by hideEmptyWeapon.
    surroundings = readPlayerFrame(playerObj_.get(), viewCamera());
    surroundings.capsuleRadius = capsuleRadius_;
    if (const Transform* cam = cameraTransform()) {
        // The height of a unit forward vector is the sine of its pitch, so 0.5 means 30 degrees
        // up. Rounding can push it slightly past 1, where asin gives NaN, hence the clamp.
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
    // A weapon that reloads, or is marked nonReloadWeapon, stays visible with no ammo.
    if (unarmed || doReload || nonReloadWeapon || ammo >= 1) {
        return;
    }
    // Set in the local copy as well as asked of the body, so that shootPermission sees it within
    // this same update.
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
    // The camera's position cancels out in the subtraction, so the result is the holder's forward
    // direction, not the camera's own.
    const Vector3 target = cam->position() + parent->forward() * kAimFallback;
    weaponLookDirection = (target - cam->position()).normalized();
}

void WeaponBehavior::update() {
    const Time& time = engine().time();
    // While the game is paused nothing is read or advanced, so latches and timers keep their state
    // until time moves again.
    if (time.timeScale() <= 0.0f || time.deltaTime() <= 0.0f) {
        return;
    }
    shotThisFrame_ = false;
    sensePlayer();
    refreshWeaponRay();
    hideEmptyWeapon();
    if (!unarmed && surroundings.hitPoints >= 1.0f) {
        // shootPermission must come before dryFire and fireModeKey, which read the canShoot it
        // sets for this frame.
        reloadControl();
        shootPermission();
        dryFire();
        fireModeKey();
        // A gap of 0.2 beyond the fire interval ends a run of shots: with fireRate 0.1 the count
        // returns to 0 after 0.3 without firing.
        if (sinceLastShot() > fireRate + 0.2f) {
            bulletsJustFired = 0;
        }
    }
    if (AudioSource* other = source(1)) {
        other->setPitch(time.timeScale());
    }
    if (AudioSource* fire = source(0)) {
        // Computed from firePitch each time rather than from the source's present pitch, so slow
        // motion does not compound from frame to frame. At time scale 0.5 a pitch of 1 plays at
        // 0.5.
        fire->setPitch(firePitch * time.timeScale());
        if (AudioSource* alt = source(2)) {
            alt->setPitch(fire->pitch());
        }
    }
    if (unarmed || surroundings.hitPoints <= 0.0f) {
        return;
    }
    // The actions come last because they depend on the buttons and permission worked out above.
    manualReload();
    releaseFire();
    offhandMelee();
    fireInput();
    burstContinuation();
}

// Sets canShoot for the frame. A hidden weapon is handled first and returns early, leaving
// sprintState_ as it was, so a sprint begun before the hiding still gets its recovery afterwards.
void WeaponBehavior::shootPermission() {
    const PlayerFrame& s = surroundings;
    if (s.hideWeapon) {
        CancelWeaponPull(false);
        hideAnimState_ = true;
        if (PlayerWeapons* inv = inventory()) {
            // Ends the inventory's quick throw too; otherwise its flags would go on claiming a
            // drawn grenade while the weapon is hidden.
            inv->quickThrowCancelled();
        }
        canShoot = !s.lowerGunForClimb;
        return;
    }
    hideAnimState_ = false;
    bool may = true;
    if (s.sprintActive || s.prone) {
        // Sprint or prone is active but causes no movement: no forward input when only forward
        // sprint exists, or lying still.
        const bool noSprintMove =
            (s.forwardSprintOnly && s.inputY <= 0.0f) || (s.prone && s.inputX == 0.0f && !s.moving);
        // Any one of these lifts the block. Holding Fire does so in a sprint but not when prone,
        // so a player crawling with Fire held stays blocked, while one lying still may shoot.
        may = (reloading && !s.sprintReload) || s.crouched || (s.zoomed && isGun()) || s.cancelSprint ||
              (s.jumping && !s.grounded) || s.fallingDistance > 0.75f || (input.fireHold && !s.prone) ||
              noSprintMove;
    }
    canShoot = may;
    if (!may) {
        sprintState_ = true;
        return;
    }
    // Reached on the first allowed frame after a blocked one, so recoveryTime is stamped once,
    // when the weapon starts coming back up.
    if (sprintState_) {
        recoveryTime = now();
        sprintState_ = false;
    }
    sprintReloadState = false;
}

void WeaponBehavior::dryFire() {
    if (!input.fireHold) {
        // Letting go of Fire re-arms the empty click, so dryFire sounds it once per press instead
        // of on every frame the button is held.
        cantFireState = true;
        waterFireState = false;
        // The audio clock is sampled only while Fire is up, and at most once per interval, so
        // oldTime_ holds a reading from before the trigger was pulled.
        if (now() - oldTimeChecked_ > kOldTimeSampleInterval) {
            const auto* audio = engine().system<AudioSystem>();
            oldTime_ = audio != nullptr ? audio->audioClock() : 0.0;
            oldTimeChecked_ = now();
        }
        return;
    }
    // The click needs both magazine and reserve to be empty; a weapon that strikes instead when
    // out of ammo stays silent.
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
    // The latch lets one press change the mode once, however long it is held. A press refused here
    // does not set it.
    if (fireModeState_ || !canShoot || reloading) {
        return;
    }
    fireModeState_ = true;
    // A burst or release shot still in progress belongs to the old mode and is dropped before the
    // change.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (fireModeSelectable) {
        // With burstAndAuto the modes go from semi-automatic to burst, then automatic, then back.
        // Without it, burstFire is cleared on leaving semi-automatic and the key alternates
        // between semi-automatic and automatic.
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
    // Played as the switch click even when the weapon has no selectable modes.
    playOther(noammoSnd);
}

}  // namespace fl
