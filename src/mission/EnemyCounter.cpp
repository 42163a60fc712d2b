/*
 * Keeps the mission's enemy or kill count on screen, along with the grenade supply, the temporary
 * pickup weapon and the medkit warning. Creation claims the single instance and saves the run's
 * mode; the start loads the level's numbers and the stored grenades. Each update then copies the
 * grenade weapon's stock to the label and the saved settings, refreshes the counter text, and
 * takes the pickup weapon away once it is empty. The saved infiniteMode_, not the stored setting,
 * decides how the count is kept.
 */
#include "mission/EnemyCounter.h"

#include <algorithm>
#include <string>

#include "core/DamageReceivers.h"
#include "core/GameConfiguration.h"
#include "core/MissionEvents.h"
#include "core/PlayerFrame.h"
#include "core/SoundService.h"
#include "core/WeaponStock.h"
#include "mission/CustomCharacterController.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void EnemyCounter::describe(TypeBuilder<EnemyCounter>& t) {
    t.field("LevelEnemies", &EnemyCounter::LevelEnemies)
        .field("RemainingEnemies", &EnemyCounter::RemainingEnemies)
        .field("totalEnemies", &EnemyCounter::totalEnemies)
        .field("HeadSHotCOunter", &EnemyCounter::HeadSHotCOunter)
        .field("RemainingText", &EnemyCounter::RemainingText)
        .field("RemainingLabel", &EnemyCounter::RemainingLabel)
        .field("pdrPickup_Weapon", &EnemyCounter::pdrPickup_Weapon)
        .field("gernadeWeaaponBehaviour", &EnemyCounter::gernadeWeaaponBehaviour)
        .field("gernadeLeftText", &EnemyCounter::gernadeLeftText)
        .field("captureFlagInicator", &EnemyCounter::captureFlagInicator)
        .field("isDisableFlagIndicator", &EnemyCounter::isDisableFlagIndicator)
        .field("flagDisableTime", &EnemyCounter::flagDisableTime)
        .field("flagPrefab", &EnemyCounter::flagPrefab)
        .field("levelFlags", &EnemyCounter::levelFlags)
        .method("AddHeadShot", &EnemyCounter::AddHeadShot)
        .method("FlagCaptured", &EnemyCounter::FlagCaptured)
        .method("CheckPlayerHealth", &EnemyCounter::CheckPlayerHealth)
        .method("DisableAllFlags", &EnemyCounter::DisableAllFlags);
}

void EnemyCounter::AddHeadShot() {
    ++HeadSHotCOunter;
    engine().log().info("HeadShot:" + std::to_string(HeadSHotCOunter) +
                        "Total Coin:" + std::to_string(GameConfiguration::getTotalCash()));
}

EnemyCounter* EnemyCounter::instance() {
    return SingleInstance<EnemyCounter>::get();
}

void EnemyCounter::onCreated() {
    if (!SingleInstance<EnemyCounter>::claim(*this)) {
        // A duplicate removes its whole game object and leaves infiniteMode_ unset, because the
        // return comes before the mode is read.
        world().destroy(gameObject());
        return;
    }
    // Read before the start below writes "No": the run keeps the mode it was started in.
    infiniteMode_ = GameConfiguration::GetInfiniteMode();
}

void EnemyCounter::onDestroyed() {
    SingleInstance<EnemyCounter>::release(*this);
}

int EnemyCounter::levelEnemies(int level) const {
    // Must come first: with no entries the upper bound below would be -1, under the lower bound,
    // which std::clamp does not allow.
    if (LevelEnemies.empty()) {
        return 0;
    }
    // Levels outside the list use the nearest entry: with three entries, level 7 reads index 2 and
    // level -1 reads index 0.
    return LevelEnemies[std::clamp(level, 0, static_cast<int>(LevelEnemies.size()) - 1)];
}

void EnemyCounter::onStarted() {
    GameConfiguration::SetInfiniteMode("No");
    SelectedLevel = GameConfiguration::GetBareLevel();
    RemainingEnemies = totalEnemies = levelEnemies(SelectedLevel);
    totalGernade = GameConfiguration::GetIntegerKeyValue(GameConfiguration::KEY_GRENADE, 0);
    if (totalGernade < 0) {
        engine().log().warning("EnemyCounter: saved grenade count " + std::to_string(totalGernade) +
                               " is below 0; no grenades");
        totalGernade = 0;
    }
    // The weapon receives the same number that totalGernade holds, so grenadePanel has nothing to
    // save until the stock changes.
    if (WeaponStock* grenade = stockOn(gernadeWeaaponBehaviour)) {
        grenade->setSpareRounds(totalGernade);
    }
    CompleteFlag = true;
    if (infiniteMode_ == "Yes") {
        // RemainingEnemies changes meaning here: in an endless run it counts up from 0 instead of
        // down from the level's total.
        RemainingEnemies = 0;  // kills so far
    }
    if (Text* label = RemainingLabel.get()) {
        label->text = infiniteMode_ == "Yes" ? "Kills" : "Enemies left";
    }
}

void EnemyCounter::update() {
    grenadePanel();
    showCounter();
    spentPickupWeapon();
}

// The grenades left follow the grenade weapon's ammunition; the voice plays on the press of the button.
void EnemyCounter::grenadePanel() {
    // The weapon's own stock is the source; the label and the saved value follow it. Without a
    // grenade weapon, totalGernade keeps the count loaded at the start.
    if (const WeaponStock* grenade = stockOn(gernadeWeaaponBehaviour)) {
        if (Text* text = gernadeLeftText.get()) {
            text->text = std::to_string(grenade->spareRounds());
        }
        // Stored when it changes, not every frame.
        if (grenade->spareRounds() != totalGernade) {
            GameConfiguration::SetIntegerKeyValue(GameConfiguration::KEY_GRENADE, grenade->spareRounds());
            totalGernade = grenade->spareRounds();
        }
    }
    const bool held = engine().input().snapshot().held("Throw Grenade");
    // Comparing with the previous frame finds the moment of pressing: a button held for three
    // frames plays the voice once. With no grenades left it stays silent.
    if (held && !throwHeld_ && totalGernade != 0) {
        SoundService::get().PlaySound("fire in the hole");
    }
    // Must be updated after the test above, or a new press would never be seen as one.
    throwHeld_ = held;
}

WeaponStock* EnemyCounter::stockOn(const Handle<GameObject>& weapon) {
    const GameObject* object = weapon.get();
    return object != nullptr ? object->getComponent<WeaponStock>() : nullptr;
}

void EnemyCounter::pickedUpWeapon(int weaponNumber) {
    // Set for any weapon number, while only kLevelPickupWeapon also receives ownership and rounds
    // below.
    isPickUpGun = true;
    if (weaponNumber != kLevelPickupWeapon) {
        return;
    }
    if (WeaponStock* gun = stockOn(pdrPickup_Weapon)) {
        gun->setOwned(true, true);
        gun->setLoadedRounds(kLevelPickupRounds);
    }
    MissionEvents::get().scopeShown(false);
}

void EnemyCounter::spentPickupWeapon() {
    WeaponStock* gun = stockOn(pdrPickup_Weapon);
    // The gun goes only while it is active in the scene and both counts are 0: an empty magazine
    // with 5 spare rounds keeps it.
    if (!isPickUpGun || gun == nullptr || !gun->object().activeInHierarchy() || gun->loadedRounds() != 0 ||
        gun->spareRounds() != 0) {
        return;
    }
    gun->setOwned(false, false);
    if (CustomCharacterController* controller = CustomCharacterController::instance()) {
        controller->SwitchUnlockedWeapons(kFallbackWeapon);
    }
    // Cleared so the fallback switch runs once per pickup instead of on every following frame.
    isPickUpGun = false;
}

void EnemyCounter::FlagCaptured() {
    engine().log().info("Flag captured");
}

void EnemyCounter::CheckPlayerHealth() {
    const CustomCharacterController* controller = CustomCharacterController::instance();
    const GameObject* player = controller != nullptr ? controller->playerObject() : nullptr;
    Image* image = controller != nullptr ? controller->medicKit() : nullptr;
    if (player == nullptr || player->getComponent<PlayerDamageReceiver>() == nullptr || image == nullptr) {
        return;
    }
    const float hitPoints = readPlayerFrame(player, nullptr).hitPoints;
    // isMedicKit remembers the warning so the image is touched only on a change. Exactly 45 meets
    // neither test and keeps the current state: falling to 44 turns it red, 45 leaves it red, and
    // 46 restores it.
    if (hitPoints < 45.0f && !isMedicKit) {
        isMedicKit = true;
        image->color = Color{1.0f, 0.0f, 0.0f, 1.0f};
    } else if (hitPoints > 45.0f && isMedicKit) {
        isMedicKit = false;
        image->color = Color{};
        image->transform().setLocalScale(Vector3::one());
    }
}

void EnemyCounter::DisableAllFlags() {
    for (const Handle<GameObject>& flag : levelFlags) {
        if (GameObject* f = flag.get()) {
            f->setActive(false);
        }
    }
}

void EnemyCounter::showCounter() {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    // Without a wave manager the text keeps whatever it showed, in either mode.
    if (manager == nullptr) {
        return;
    }
    if (infiniteMode_ == "Yes") {
        if (Text* text = RemainingText.get()) {
            text->text = std::to_string(RemainingEnemies);
        }
        return;
    }
    // These replace the values set in onStarted, so with a manager present its figures are the
    // ones that count. With 3 kills left of 10 the label reads "3 / 10".
    RemainingEnemies = manager->killsLeft();
    totalEnemies = manager->killTarget();
    if (Text* text = RemainingText.get()) {
        text->text = std::to_string(RemainingEnemies) + " / " + std::to_string(totalEnemies);
    }
}

}  // namespace fl
