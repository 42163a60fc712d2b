#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/MissionEvents.h"
#include "core/PlayerFrame.h"
#include "core/WeaponControl.h"
#include "core/WeaponNoise.h"
#include "core/WeaponStock.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"
#include "weapons/ShotEffect.h"
#include "weapons/WeaponSurroundings.h"

namespace fl {

class AudioSource;
class PlayerWeapons;
class Transform;

// One weapon the player carries: its fire modes, rate of fire, ammunition and reloads, melee swings and
// draw-and-release shots, and what one shot does once allowed: spread, recoil, the rays or the melee
// sweep, and the damage, push and effects of every hit. Its settings come from the scene; every weapon
// object is created with its scene, so its talent bonuses are in place before the mission starts.
class WeaponBehavior : public Component,
                       public WeaponControl,
                       public WeaponNoise,
                       public WeaponStock,
                       public KillCredit {
  public:
    static constexpr const char* kTypeName = "WeaponBehavior";
    static void describe(TypeBuilder<WeaponBehavior>& t);

    void onCreated() override;
    void onEnabled() override;
    void update() override;

    void InitializeWeapon();
    void Fire() override;
    bool CheckForReload() override;
    void CancelWeaponPull(bool neutralAnim) override;
    // As the player's body and camera ask.
    bool canReloadNow() const override {
        return !reloading && ammo > 0 && doReload && bulletsLeft < bulletsPerClip;
    }
    bool canZoom() const override { return true; }
    bool canJumpZoom() const override { return true; }
    bool canZoomWhileRunning() const override { return false; }
    bool isMeleeActive() const override { return meleeActive; }
    Routine Reload();
    Routine FireOneShot();
    Vector3 SprayDirection();
    // The spread of a shot after `earlierShots` of the same burst.
    Vector3 SprayDirection(int earlierShots);
    void WeaponKick();
    void HitObject(const RaycastHit& hit, const Vector3& directionArg, bool isSecondCast);
    void PlayerAltAutoFireSources(double playTime);

    // View climb of the shots so far, for the look to take (and reset).
    float recoilX() const { return recoilX_; }
    float recoilY() const { return recoilY_; }
    void takeRecoil() { recoilX_ = recoilY_ = 0.0f; }
    // Shots accepted since creation (melee swings included).
    int shotsFired() const { return shotsFired_; }
    // Soldiers this weapon killed, as the mission credited them.
    int kills() const { return kills_; }
    void creditKill(const SoldierKill&) override { ++kills_; }
    // What the last shot showed (muzzle flash, tracers, impacts, marks), in the order shown.
    const std::vector<ShotEffect>& lastShotEffects() const { return shotEffects_; }
    // The holder's second sound source (reloads, pulls and the like).
    AudioSource* otherSource() const { return source(1); }
    // The inventory on the weapon holder, if the weapon is carried by one.
    PlayerWeapons* inventory() const { return inventory_.get(); }
    // The weapon's settings cannot give a defined shot; it never fires.
    bool misconfigured() const { return misconfigured_; }

    // As pickups and the mission's counters see it.
    int number() const override { return weaponNumber; }
    GameObject& object() const override { return gameObject(); }
    int loadedRounds() const override { return bulletsLeft; }
    int spareRounds() const override { return ammo; }
    int maxSpareRounds() const override { return maxAmmo; }
    void setLoadedRounds(int rounds) override { bulletsLeft = rounds; }
    void setSpareRounds(int rounds) override { ammo = rounds; }
    bool refill(int rounds) override;
    bool ownedByRefill() const override { return !doReload && !nonReloadWeapon; }
    bool owned() const override { return haveWeapon; }
    bool inCycle() const override { return cycleSelect; }
    void setOwned(bool owned, bool inCycle) override {
        haveWeapon = owned;
        cycleSelect = inCycle;
    }

    // Its settings and the state of the last shot, as the HUD and tests read them.
    int damagePerHit() const { return damage; }
    float fireInterval() const { return fireRate; }
    float reloadSeconds() const { return reloadTime; }
    int reloadTalent() const { return reloadLvl; }
    float spread() const { return shotSpread; }
    float reach() const { return range; }
    int pellets() const { return projectileCount; }
    int shellsReloaded() const { return bulletsReloaded; }
    int hitsThisShot() const { return hitCount; }
    float rollKick() const { return randZkick; }

    // As the inventory holding it sees it.
    void numberAs(int number) { weaponNumber = number; }
    bool countsTowardsTotal() const { return addsToTotalWeaps; }
    bool isDroppable() const { return droppable; }
    // Dropping it or leaving it at a pickup would make a second copy.
    bool dropLeavesCopy() const { return dropWillDupe; }
    const GameObject* dropCopySource() const { return weaponDropObj.get(); }
    bool isShooting() const { return shooting; }
    bool isReloading() const { return reloading; }
    bool isGun() const { return !isMeleeWeapon() && !unarmed; }
    bool isMeleeWeapon() const { return meleeSwingDelay != 0.0f; }
    bool isUnarmed() const { return unarmed; }
    bool reloadsByHand() const { return doReload; }
    HeldWeaponFacts heldFacts() const { return {!unarmed, weaponNumber, fireRate, meleeSwingDelay}; }
    void own() { haveWeapon = true; }
    void disown() { haveWeapon = false; }
    // The backup weapon is never dropped and fills no slot of the inventory.
    void keepAsBackup() {
        droppable = false;
        addsToTotalWeaps = false;
    }
    // Dying lets the player drop any weapon in hand.
    void allowDrop() { droppable = true; }
    // Taken from a pickup that stays in the level (a second copy) or goes.
    void takeFromPickup(bool pickupStays) {
        haveWeapon = true;
        dropWillDupe = pickupStays;
    }
    // Given up to make room for another weapon, without a copy left behind.
    void giveUpForExchange() { haveWeapon = dropWillDupe = false; }
    // One magazine more in reserve, up to the most the weapon carries.
    void addMagazine() { ammo = std::min(ammo + bulletsPerClip, maxAmmo); }
    void fillSpareRounds() { ammo = maxAmmo; }
    // Put away for another weapon: the zoom ends and a reload in progress is dropped.
    void putAway();
    // Brought back out at the end of a quick throw.
    void returnFromOffhandThrow() { isOffhandThrow = true; }

    // What soldiers hear of it.
    double secondsSinceLastShot() const override { return sinceLastShot(); }
    bool isSilenced() const override { return silentShots; }

  private:
    // Identity and ownership.
    int weaponNumber = 0;
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;
    bool unarmed = false;
    Handle<GameObject> weaponDropObj;  // the copy thrown into the world when the weapon is dropped
    float offhandThrowReadyMod = 0.4f;
    bool isOffhandThrow = false;

    // Ammunition.
    int ammo = 150;
    int maxAmmo = 999;
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    bool doReload = true;
    bool nonReloadWeapon = false;
    bool meleeIfNoAmmo = false;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;

    // Rate and mode of fire.
    float fireRate = 0.097f;
    bool semiAuto = false;
    bool burstFire = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool fireModeSelectable = false;
    int projectileCount = 1;
    bool fireableUnderwater = true;
    bool disableFiring = false;
    bool silentShots = false;
    bool initialSilentShots = false;
    bool PistolSprintAnim = false;
    float shootStartTime = -16.0f;
    double nextFireTime = 0.0;
    double lastFireTime = 0.0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    float readyTime = 0.6f;
    float readyTimeAmt = 0.6f;
    float startTime = -16.0f;
    float recoveryTime = -16.0f;
    float recoveryTimeAmt = 0.4f;
    float muzzleFlashReduction = 6.5f;
    bool canShoot = true;
    bool shooting = false;
    bool semiState = false;
    bool burstState = false;
    int burstShotsFired = 0;
    bool burstHold = false;
    bool cantFireState = true;
    bool waterFireState = false;

    // Release-fire weapons.
    bool fireOnRelease = false;
    float pullTime = 0.5f;
    float releaseTime = 0.5f;
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;
    bool doReleaseFire = false;

    // Melee.
    float meleeSwingDelay = 0.0f;
    float tpMeleeSwingDelay = 1.0f;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100.0f;
    bool allowDownwardMelee = true;
    bool meleeActive = false;
    float lastMeleeTime = -16.0f;
    bool swingSide = false;

    // Damage, range and the shot.
    int damage = 10;
    int force = 200;
    float range = 100.0f;
    int bulletMask = 0;  // a layer set, bit n for layer n
    int liquidMask = 0;
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float shotSpread = 0.0f;
    float shotSpreadAmt = 0.0f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;
    bool useWeaponKick = true;
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    float kickRoll = 15.0f;
    float kickUpAmt = 0.0f;
    float kickSideAmt = 0.0f;
    float kickRollAmt = 0.0f;
    float randZkick = 0.0f;
    bool useViewClimb = false;
    float viewClimbUp = 1.0f;
    float viewClimbSide = 1.0f;
    float viewClimbRight = 0.75f;
    bool useTracers = false;
    float damageAmt = 0.0f;
    float rangeAmt = 0.0f;
    int hitCount = 0;
    int bulletsJustFired = 0;
    Vector3 direction;
    Vector3 lookDirection;
    Vector3 weaponLookDirection{0.0f, 0.0f, 1.0f};

    // Reload.
    float reloadTime = 1.75f;
    float reloadStartTime = -16.0f;
    float reloadEndTime = -16.0f;
    float reloadLastStartTime = -16.0f;
    float reloadLastTime = 1.2f;
    bool lastReload = false;
    bool sprintReloadState = false;
    bool reloading = false;

    // Talent levels read at creation.
    int ammoLvl = 0;
    int fireRateLvl = 0;
    int reloadLvl = 0;

    // Sounds, played on the weapon holder's audio sources.
    std::string fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd;
    float fireVol = 0.9f;
    float firePitch = 1.0f;
    bool curAutofireAsource = false;

    // The player's vitals, stance, camera and buttons as this weapon read them this frame.
    PlayerFrame surroundings;
    WeaponInput input;

    bool isShellReload() const { return bulletsToReload < bulletsPerClip; }
    float now() const;
    float sinceLastShot() const { return now() - shootStartTime; }
    bool drawDelayPassed() const { return now() > startTime + readyTimeAmt; }
    void applyTalents();
    void checkSettings();
    void findLinks();
    void sensePlayer();
    const GameObject* viewCamera() const;
    void hideEmptyWeapon();
    void unzoom();
    void refreshWeaponRay();
    void reloadControl();
    void cancelReload();
    void fillMagazine();
    void shootPermission();
    void dryFire();
    void fireModeKey();
    void manualReload();
    void releaseFire();
    void offhandMelee();
    void fireInput();
    void burstContinuation();
    bool fireGatesPass();
    double fireClock();
    void acceptShot();
    void spendRound();
    void castPellet(bool melee);
    void castGun(const Vector3& camPos, const Vector3& camFwd, float d1);
    void castMelee(const Vector3& camPos, const Vector3& camFwd);
    void resolve(const RaycastHit& hit, const Vector3& directionArg, const Vector3& castDir);
    void launchProjectile();
    void deliverDamage(GameObject& target, const Vector3& directionArg);
    void notifyHit();
    void showEffect(const ShotEffect& effect);
    void traceShot(const Vector3& from, const Vector3& along, float length) const;
    void playOther(const std::string& clip);
    bool soundOn() const;
    Transform* cameraTransform() const;
    AudioSource* source(int index) const;
    bool inventorySwitching() const;
    bool quickThrowRunning() const;
    bool grenadeShown() const;
    bool grenadePulled() const;
    void grenadeReleased();

    Handle<GameObject> camera_;
    Handle<GameObject> weaponObj_;
    Handle<GameObject> playerObj_;
    Handle<PlayerWeapons> inventory_;
    float capsuleRadius_ = 0.4f;
    float recoilX_ = 0.0f;
    float recoilY_ = 0.0f;
    int shotsFired_ = 0;
    int kills_ = 0;
    bool misconfigured_ = false;
    bool audioDisabled_ = false;
    double oldTime_ = 0.0;
    float oldTimeChecked_ = -16.0f;
    bool fireModeState_ = false;
    bool fireOnReleaseState_ = false;
    bool pullAnimState_ = false;
    bool releaseAnimState_ = false;
    float pullTimer_ = -16.0f;
    float releaseTimer_ = -16.0f;
    bool sprintState_ = false;
    bool hideAnimState_ = false;
    std::uint64_t lastShotFrame_ = 0;
    bool shotThisFrame_ = false;
    bool projectileLogged_ = false;
    std::vector<Handle<AudioSource>> sources_;
    std::vector<ShotEffect> shotEffects_;
};

}  // namespace fl
