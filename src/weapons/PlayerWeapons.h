#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "core/WeaponStock.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;
class WeaponBehavior;

// The weapon holder under the camera: the ordered weapons of the player, which one is in hand and which
// ones are owned, switching with its fixed switch time, the grenade slot (shown for a moment, or a quick
// throw from any weapon), dropping, and following the camera.
class PlayerWeapons : public Component, public WeaponInventory {
  public:
    static constexpr const char* kTypeName = "PlayerWeapons";
    static void describe(TypeBuilder<PlayerWeapons>& t);

    static constexpr const char* kSelectedGunKey = GameConfiguration::kSelectedGunKey;
    static constexpr float kSwitchTime = 0.87f;
    static constexpr float kSprintSwitchTime = 0.44f;
    static constexpr float kGrenadeDisplayTime = 2.0f;
    static constexpr float kLowerTime = 0.2f;
    static constexpr double kSettleTime = 2.0;
    static constexpr double kSoundSettleTime = 1.0;
    static constexpr int kAutoFireOffWeapon = 17;
    static constexpr int kDirectKeys = 9;

    // The buttons the inventory reads this frame.
    struct Controls {
        bool toggleCameraHold = false;
        bool selectGrenPress = false;
        bool grenadeHold = false;
        bool dropPress = false;
        bool dpadDownPress = false, dpadLeftPress = false, dpadRightPress = false;
        float mouseWheel = 0.0f;
        bool selectPrevPress = false, selectNextPress = false;
        bool holsterPress = false;
        std::array<bool, kDirectKeys> selectWeapPress{};  // keys 1…9
    };
    // What the body mover and camera report. `lowersWeapon` is the body's own reason to lower the weapon
    // (swimming, climbing, carrying), never an empty weapon hiding itself.
    struct Body {
        bool grounded = true;
        bool sprintActive = false;
        bool holdingObject = false;
        bool lowersWeapon = false;
        float inputY = 0.0f;
        bool canRun = false;
        bool proneMove = false;
        bool orbitDragged = false;  // the camera's third-person orbit is being dragged
        bool thirdPersonActive = false;
    };

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void lateUpdate() override;

    // The switch routine. Callers start it (see startSelect).
    Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    void startSelect(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
    void SelectWeaponByVint(int index);
    void UpdateTotalWeapons();
    void DropWeapon(int weapon);
    void GiveAllWeaponsAndAmmo();
    Routine DisplayGrenadeSwitch();

    int weaponCount() const { return static_cast<int>(weaponOrder.size()); }
    // The weapon of number `index`, or none when it is outside the order.
    WeaponBehavior* weaponAt(int index) const;
    WeaponBehavior* current() const;
    // As pickups and the mission ask.
    GameObject& holderObject() const override { return gameObject(); }
    WeaponStock* inHand() const override;
    WeaponStock* stockOf(int number) const override;
    WeaponStock* stockAt(int index) const override;
    void switchTo(int number) override { startSelect(number); }
    void recount() override { UpdateTotalWeapons(); }

    // Name of the weapon in hand, for the HUD.
    std::string currentWeaponName() const;
    // The number of the weapon in hand.
    int currentNumber() const { return currentWeapon; }
    int grenadeNumber() const { return grenadeWeapon; }
    // Owned weapons that fill a slot.
    int ownedCount() const { return totalWeapons; }
    // No slot is left for another weapon that takes one.
    bool full() const { return totalWeapons >= maxWeapons; }

    // What the body mover and camera report this frame.
    void reportBody(const Body& report) { body = report; }

    // As the weapons read the switch and the grenade slot.
    bool isSwitching() const { return switching; }
    bool quickThrowActive() const { return offhandThrowActive; }
    bool showingGrenade() const { return displayingGrenade; }
    // `grenade` is the inventory's grenade and a quick throw has drawn it.
    bool grenadeDrawn(const WeaponBehavior& grenade) const {
        return pullGrenadeState && GrenadeWeaponBehaviorComponent.get() == &grenade;
    }
    // The grenade left the hand; a quick throw of it may end.
    void grenadeThrown(const WeaponBehavior& grenade) {
        if (offhandThrowActive && GrenadeWeaponBehaviorComponent.get() == &grenade) {
            grenadeThrownState = true;
        }
    }
    bool grenadePullActive() const { return pullGrenadeState; }
    // A quick throw has drawn the grenade.
    void grenadePullStarted() { pullGrenadeState = true; }
    // The grenade button was let go before the throw.
    void grenadePullReleased() { pullGrenadeState = false; }
    // The weapon was hidden: any quick throw is over.
    void quickThrowCancelled() { pullGrenadeState = offhandThrowActive = grenadeThrownState = false; }

  private:
    // Settings.
    std::vector<Handle<GameObject>> weaponOrder;
    std::vector<Handle<GameObject>> grenadeOrder;
    int backupWeapon = 1;
    int maxWeapons = 10;
    Color waterMuzzleFlashColor{0.5f, 0.7f, 1.0f, 1.0f};
    std::string changesnd;
    Color shadeColor{0.5f, 0.5f, 0.5f, 1.0f};
    float shellParentTime = 0.5f;
    float shellDzParentTime = 0.1f;
    float shellBtParentTime = 0.2f;

    // State.
    int firstWeapon = 0;
    int currentWeapon = 0;
    Handle<WeaponBehavior> CurrentWeaponBehaviorComponent;
    std::vector<Handle<WeaponBehavior>> weaponBehaviors;
    int totalWeapons = 0;
    int currentGrenade = 0;
    int grenadeWeapon = 0;
    Handle<WeaponBehavior> GrenadeWeaponBehaviorComponent;
    int prevWepToGrenIndex = 0;
    float switchTime = -16.0f;
    bool switching = false;
    float sprintSwitchTime = -16.0f;
    bool sprintSwitching = false;
    bool displayingGrenade = false;
    float grenDisplayTime = -16.0f;
    bool pullGrenadeState = false;
    bool grenadeThrownState = false;
    bool offhandThrowActive = false;
    bool dropWeapon = false;
    bool deadDropped = false;
    bool cameraToggleState = false;
    bool audioPaused = false;
    Handle<AudioSource> aSource;

    // The controls are read from the input snapshot each frame; the body record is written by the body
    // mover (standing still in first person until one does).
    Controls controls;
    Body body;

    float now() const;
    double sinceLoad() const;
    void readControls();
    float playerHitPoints() const;
    void linkWeapons();
    void readFirstWeapon();
    bool refused(int index, bool isOffhandThrow, const char*& why) const;
    void leaveWeapon(WeaponBehavior& leaving, bool isOffhandThrow);
    void activateWeapon(int index, bool endOffhandThrow);
    void tellPlayer(const WeaponBehavior& w) const;
    void refreshRequest();
    bool inputAllowed() const;
    void grenadeSelectKey();
    void quickThrow();
    void dropKey();
    void deathDrop();
    void cycling();
    void directKeys();
    bool eligible(int i, bool forNext) const;
    void refreshTimers();
    void pauseAudio();
    void spawnDropCopy(const WeaponBehavior& w, float strength);
    void playChangeSound();

    Handle<GameObject> playerObj_;
    Handle<GameObject> camera_;
    bool dpadLeftLatch_ = false, dpadRightLatch_ = false, dpadDownLatch_ = false;
};

}  // namespace fl
