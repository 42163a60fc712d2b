#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class WeaponStock;

// The mission's counter: enemies still to kill against the level's target, headshot kills, the grenades
// left, the capture-flag indicator and the level's pickup weapon.
class EnemyCounter : public Component {
  public:
    static constexpr const char* kTypeName = "EnemyCounter";
    static void describe(TypeBuilder<EnemyCounter>& t);

    static EnemyCounter* instance();

    // The weapon switched to once the level's pickup weapon is spent.
    static constexpr int kFallbackWeapon = 8;
    // The weapon lying in the level that hands out its pickup weapon, and the rounds that come with it.
    static constexpr int kLevelPickupWeapon = 3;
    static constexpr int kLevelPickupRounds = 10;
    // "Yes" in the endless mode, where RemainingEnemies counts kills upwards; read when created.
    const std::string& infiniteMode() const { return infiniteMode_; }

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void onDestroyed() override;

    // A headshot kill: counted, and logged with the coin balance it was paid into.
    void AddHeadShot();
    // A flag captured in a mission: logged; a mission is won by its kills, not by its flags.
    void FlagCaptured();
    void CheckPlayerHealth();
    // The player walked over weapon `weaponNumber`; the level's one gives its pickup weapon.
    void pickedUpWeapon(int weaponNumber);
    void DisableAllFlags();

    // The level's entry of LevelEnemies, with the index kept inside the table; 0 for an empty table.
    int levelEnemies(int level) const;

    int remainingEnemies() const { return RemainingEnemies; }
    int headShots() const { return HeadSHotCOunter; }
    // One enemy fewer left to kill (one more, in the endless count).
    void enemyDown() { --RemainingEnemies; }
    void enemyUp() { ++RemainingEnemies; }

  private:
    std::vector<int> LevelEnemies;
    int RemainingEnemies = 0;
    int totalEnemies = 0;
    int SelectedLevel = 0;
    int HeadSHotCOunter = 0;
    Handle<Text> RemainingText;
    // What the counter counts: the kills still needed, or in the endless mode the kills made.
    Handle<Text> RemainingLabel;
    // Grenades, flags and the level's pickup weapon.
    Handle<GameObject> pdrPickup_Weapon;
    Handle<GameObject> gernadeWeaaponBehaviour;
    Handle<Text> gernadeLeftText;
    Handle<GameObject> captureFlagInicator;
    bool isDisableFlagIndicator = false;
    float flagDisableTime = 7.0f;
    Handle<GameObject> flagPrefab;
    std::vector<Handle<GameObject>> levelFlags;
    bool CompleteFlag = false;
    int totalGernade = 0;
    bool isMedicKit = false;
    bool isPickUpGun = false;

    static WeaponStock* stockOn(const Handle<GameObject>& weapon);
    void grenadePanel();
    void showCounter();
    void spentPickupWeapon();

    bool throwHeld_ = false;
    std::string infiniteMode_;
};

}  // namespace fl
