#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/DamageReceivers.h"
#include "core/PlayerFrame.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"
#include "player/PlayerStatus.h"

namespace fl {

class AudioSource;
class HealthText;
class HungerText;
class Image;
class LevelLoadFade;
class PainFade;
class SmoothMouseLook;
class ThirstText;

// The player's vitals and what follows them: hit points (with the health talent), healing and
// regeneration, hunger and thirst, damage with its pain flash, sound and camera kick, death and the versus
// respawn, the hit marker, the zoom every weapon reads, the use button, the crosshair and slow motion.
class FPSPlayer : public Component, public PlayerDamageReceiver, public PlayerStatus, public PlayerFramePart {
  public:
    static constexpr const char* kTypeName = "FPSPlayer";
    static void describe(TypeBuilder<FPSPlayer>& t);

    static constexpr float kRespawnHitPoints = 30.0f;
    static constexpr float kRespawnDelay = 3.0f;
    static constexpr float kRespawnShowTime = 2.0f;
    static constexpr float kHitMarkerTime = 0.3f;
    static constexpr float kPainFadeLength = 0.75f;
    static constexpr float kLevelFadeIn = 1.5f;
    static constexpr float kRestartFade = 1.2f;
    static constexpr float kBigPainDamage = 30.0f;
    static constexpr float kBigPainBelow = 40.0f;
    static constexpr float kTapTime = 0.4f;

    // What the controls ask for this frame; the input component writes it before the player's update.
    struct Controls {
        bool zoomHold = false;
        bool useHold = false;
        bool bulletTimePress = false;
    };
    // The weapon in hand as the player reads it; the weapon inventory writes it each frame. `armed`
    // false is the empty hand.
    struct HeldWeapon {
        bool armed = false;
        int slot = 0;  // the inventory's current weapon
        bool zoomIsBlock = false;
        float blockDefenseAmt = 0.0f;
        bool onlyBlockMelee = false;
        float blockCoverage = 0.45f;
        bool hitCancelsBlock = true;
        std::string blockSound;
        double shootStartTime = -100.0;
        float fireRate = 0.1f;
        float meleeSwingDelay = 0.0f;
        bool meleeActive = false;
        bool canZoom = true;
        bool reloading = false;
        bool showZoomedCrosshair = false;
        bool showAimingCrosshair = true;
        bool isMelee() const { return meleeSwingDelay > 0.0f || meleeActive; }
    };
    enum class ZoomMode { Hold = 0, Toggle = 1, Both = 2 };
    // What the body mover reports and is told; it reads and writes these beside its own state.
    struct Body {
        bool holdingBreath = false;
        bool drowning = false;
        bool proneMove = false;
        bool hideWeapon = false;
        float inputX = 1.0f;
        float inputY = 1.0f;
        bool cancelSprint = false;
        float moveSpeedMult = 1.0f;
    };
    // One element of a damage array: the amount, the attacker (or none) and the melee flag.
    using DamageValue = std::variant<float, const GameObject*, bool>;

    void onCreated() override;
    void onStarted() override;
    void update() override;

    void ApplyDamage(float damage, const GameObject* attacker, bool isMeleeAttack) override;
    void UpdateHitTime() override;
    void ActivateBulletTime(float duration) override;
    bool meleeWeaponHeld() const override { return weapon.armed && weapon.isMelee(); }
    // False for an array that is not (amount, attacker, melee): nothing happens then.
    bool ApplyDamageEmerald(const std::vector<DamageValue>& damageArray);
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    void Die();
    void LoadingScreenActive();
    void LoadingScreenDeactive();
    void RestartMap();
    void AutoFire();
    void UpdateReticle(bool reticleType);

    // As the controls, the body and the camera see the player.
    float currentHitPoints() const override { return hitPoints; }
    bool isRestarting() const override { return restarting; }
    bool isInvulnerable() const override { return invulnerable; }
    bool isZoomed() const override { return zoomed; }
    void setZoomed(bool z) override { zoomed = z; }
    bool autoFireOn() const override { return TurnAutoFire; }
    void setCrosshairEnabled(bool enabled) override { crosshairEnabled = enabled; }
    void showCrosshair() override { crosshairEnabled = true; }
    void setCrosshairFlag(bool flag) override { CrosshairFlag = flag; }
    void showEnemyReticle(bool enemy) override { UpdateReticle(!enemy); }
    // The weapon in hand: the active one under the weapon holder.
    WeaponControl* currentWeapon() override;
    void playSound(Sound sound) override;
    void takeControls(bool zoomHold, bool useHold, bool bulletTimePress) override;
    void exchangeBody(BodyState& state) override;

    // The health talent's bonus for a level: 15 a level up to 4, nothing otherwise.
    static float healthTalentBonus(int level);
    // The hold time that ends a zoom on release in a sights mode.
    static float zoomDelayFor(ZoomMode mode);
    // A camera-kick angle drawn in −100…99 moved out of the small range: 1…49 → 50, −49…−1 → −50.
    static int kickAngle(int drawn);
    bool diedThisLife() const { return died_; }
    void unzoom() override { zoomed = false; }
    void heal(float amount) override { HealPlayer(amount); }
    void restoreHealth(float level) override;
    void weaponTaken(const HeldWeaponFacts& facts) override {
        weapon.armed = facts.armed;
        weapon.slot = facts.slot;
        weapon.fireRate = facts.fireRate;
        weapon.meleeSwingDelay = facts.meleeSwingDelay;
    }
    void autoFireOff() override { TurnAutoFire = false; }
    void fillFrame(PlayerFrame& frame) const override {
        frame.hitPoints = hitPoints;
        frame.zoomed = zoomed;
        frame.canBackstab = canBackstab;
        frame.dzAiming = dzAiming;
    }
    bool aimingReticleShown() const { return aimingReticleShown_; }
    float maxHitPoints() const { return maximumHitPoints; }
    // The mission was lost with this player's death.
    bool failed() const { return FailFlag; }

  private:
    // Vitals.
    float hitPoints = 30.0f;
    float maximumHitPoints = 60.0f;
    int healthLvl = 0;
    bool invulnerable = false;
    bool showHpUnderZero = true;
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f;
    float healthRegenDelay = 7.0f;
    float healthRegenRate = 25.0f;
    double timeLastDamaged = 0.0;
    bool usePlayerHunger = false;
    float maxHungerPoints = 100.0f;
    float hungerInterval = 7.0f;
    float hungerPoints = 0.0f;
    double lastHungerTime = 0.0, lastStarveTime = 0.0;
    float starveInterval = 3.0f;
    float starveDmgAmt = -5.0f;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100.0f;
    float thirstInterval = 7.0f;
    float thirstPoints = 0.0f;
    double lastThirstTime = 0.0, lastThirstDmgTime = 0.0;
    float thirstDmgInterval = 3.0f;
    float thirstDmgAmt = -5.0f;
    bool FailFlag = false;
    bool restarting = false;
    int selectedWeapon = 0;
    // Pain.
    double gotHitTimer = -1.0;
    Color PainColor{0.8f, 0.0f, 0.0f, 0.4f};
    Color painFadeColor;
    float painScreenKickAmt = 0.016f;
    bool blockState = false;
    float blockAngle = 0.0f;
    std::string painLittle, painBig, painDrown, die, dieDrown, enterBulletTimeFx, exitBulletTimeFx, hitMarker;
    std::string jumpfx, gasp, catchBreath;
    Handle<AudioSource> otherfx, hitmarkfx;
    // Zoom, crosshair and use.
    bool zoomed = false;
    bool zoomBtnState = true;
    double zoomStopTime = 0.0;
    double zoomStart = -2.0;
    bool zoomStartState = false;
    double zoomEnd = 0.0;
    bool zoomEndState = false;
    float zoomDelay = 0.4f;
    ZoomMode zoomMode = ZoomMode::Both;
    bool dzAiming = false;
    bool crosshairEnabled = true;
    bool raycastCrosshair = false;
    double hitTime = -10.0;
    bool hitMarkerState = false;
    int rayMask = 1;
    float reachDistance = 2.1f;
    double usePressTime = 0.0, useReleaseTime = -8.0;
    bool useState = false, pickUpBtnState = true, pressButtonUpState = false;
    Handle<GameObject> objToPickup;
    bool canBackstab = false;
    Color hitmarkerColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Other.
    bool TurnAutoFire = false;
    Handle<Image> AutoFireBtn, autoFireBtnParent;
    std::string Onbtn, OffBtn;
    bool CrosshairFlag = true;
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f;
    float sloMoMoveSpeed = 2.0f;
    bool bulletTimeActive = false;
    bool bullettimefxstate = false;
    float initialFixedTime = 0.02f;
    bool showHealth = true;
    bool showHelpText = true;
    // Interface and rig.
    Handle<Image> newHealthBarFillImage;
    Handle<HealthText> healthText, healthText2;
    Handle<HungerText> hungerText, hungerText2;
    Handle<ThirstText> thirstText, thirstText2;
    Handle<GameObject> healthUiObj, hungerUiObj, thirstUiObj, helpGuiObj;
    Handle<PainFade> painFadeComponent;
    Handle<LevelLoadFade> levelLoadFadeRef;
    Handle<GameObject> crosshairObj, hitmarkerObj;
    Handle<GameObject> cameraObj;
    Handle<GameObject> weaponObj;
    Handle<SmoothMouseLook> mouseLook;
    // Written each frame by the input, weapon and body components.
    Controls controls;
    HeldWeapon weapon;
    Body body;

    void applyHealthTalent();
    void findRig();
    void showVitals();
    bool tryBlock(float& damage, const GameObject* attacker, bool isMeleeAttack);
    void painFlash();
    void painSound(float damage);
    void cameraKick(float damage);
    void regenerateAndNeeds();
    void starve(bool thirst);
    void checkDeath();
    void updateHitMarker();
    void updateZoom();
    void endZoom();
    void updateCrosshair();
    void updateUse();
    void updateBulletTime();
    Routine bulletTimeFor(float duration);
    void play(const Handle<AudioSource>& source, const std::string& clip, float volume = 1.0f) const;
    void stopBody();
    bool scopedWeapon() const;

    bool died_ = false;  // Die has run for this life
    bool aimingReticleShown_ = true;
    bool bulletTimePressed_ = false;
};

}  // namespace fl
