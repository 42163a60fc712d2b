/*
 * Runs one level of a scene from selection to result. Init turns the stored level number into an
 * index, switches that level object on, shows its objective with time stopped and hands over the
 * shop's weapon; a scene that cannot be played goes straight to the failed panel. After that the
 * level ends through SetLevelComplete or ShowLevelFailedPanel, and the won_ and lost_ flags make
 * the first of these outcomes final. Kills and headshots counted on the way feed the reward paid
 * on a win.
 */
#include "mission/GameController.h"

#include <string>

#include "core/GameConfiguration.h"
#include "core/ServiceSlot.h"
#include "core/WeaponStock.h"
#include "mission/LevelController.h"
#include "mission/Mission.h"
#include "mission/UIController.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void GameController::describe(TypeBuilder<GameController>& t) {
    t.field("PlayerCharacter", &GameController::PlayerCharacter)
        .field("playerWeaponComponent", &GameController::playerWeaponComponent)
        .field("Levels", &GameController::Levels)
        .field("weaponsUsedinGame", &GameController::weaponsUsedinGame)
        .method("SetLevelComplete", &GameController::SetLevelComplete)
        .method("ShowLevelCompletePanel", &GameController::ShowLevelCompletePanel)
        .method("ShowLevelFailedPanel", &GameController::ShowLevelFailedPanel)
        .method("SelectWeapon", &GameController::SelectWeapon);
}

GameController* GameController::instance() {
    return SingleInstance<GameController>::get();
}

void GameController::onCreated() {
    // A second controller destroys its own object and returns before it can take over the
    // completion service or join the mission.
    if (!SingleInstance<GameController>::claim(*this)) {
        world().destroy(gameObject());
        return;
    }
    ServiceSlot<LevelCompletion>::provide(*this, *this);
    Mission::join(*this);
}

void GameController::onDestroyed() {
    // A rejected duplicate also gets here, so the service and the mission are left only by the
    // claimed instance. The test needs the claim still held and therefore comes before release.
    if (instance() == this) {
        ServiceSlot<LevelCompletion>::withdraw(*this);
        Mission::leave(*this);
    }
    SingleInstance<GameController>::release(*this);
}

void GameController::onStarted() {
    Init();
}

void GameController::Init() {
    // The stored level counts from 1 and Levels from 0: a stored 3 plays Levels[2].
    currentLevel = GameConfiguration::GetBareLevel() - 1;
    isFirstLevelPlayedFirstTime =
        GameConfiguration::GetIntegerKeyValue(GameConfiguration::isPlayedFirstTimeKey, 0);
    // Also stored from 1. A key never written reads 0 and becomes -1, which SelectWeapon turns
    // away, leaving the player's weapon alone.
    currentWeaponIndex = GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedItemKey, 0) - 1;
    if (Levels.empty()) {
        engine().log().error("GameController: the scene has no levels to play");
        // With lost_ set, a later SetLevelComplete pays nothing for a level that was never played.
        lost_ = true;
        ShowLevelFailedPanel();
        return;
    }
    // A stored number past the list starts over: with 5 levels, a stored 6 gives index 5, so both
    // the index and the key go back to the first level.
    if (currentLevel < 0 || currentLevel >= levelCount()) {
        currentLevel = 0;
        GameConfiguration::SetBareLevel(1);
    }
    // The level is switched on before its controller is looked up, and the check below accepts
    // only a controller sitting on that very level object, not one left over from another level.
    showOnly(currentLevel);
    LevelController* level = LevelController::instance();
    if (level == nullptr || &level->gameObject() != Levels[static_cast<std::size_t>(currentLevel)].get()) {
        engine().log().error("GameController: level " + std::to_string(currentLevel + 1) +
                             " has no level controller; it cannot be played");
        lost_ = true;
        ShowLevelFailedPanel();
        return;
    }
    GetObjectivesDetail(level->gameObject());
    level->Init();
    SelectWeapon();
}

// The others are switched off before the chosen one is switched on. The index must lie inside
// Levels; Init has already brought it into range.
void GameController::showOnly(int index) {
    for (int i = 0; i < levelCount(); ++i) {
        if (GameObject* level = Levels[static_cast<std::size_t>(i)].get(); level != nullptr && i != index) {
            level->setActive(false);
        }
    }
    if (GameObject* level = Levels[static_cast<std::size_t>(index)].get()) {
        level->setActive(true);
    }
}

// The objective waits for the player's OK with the game stopped, so no one is shot while reading it.
void GameController::GetObjectivesDetail(const GameObject& level) {
    const LevelController* controller = level.getComponent<LevelController>();
    UIController* ui = UIController::instance();
    if (controller == nullptr || ui == nullptr) {
        return;
    }
    ui->ShowObjectivePanel(controller->objective());
    engine().time().setTimeScale(0.0f);
}

// A weapon the shop's choice does not name in this scene's list is left as the player carries it.
void GameController::SelectWeapon() {
    if (currentWeaponIndex < 0 || currentWeaponIndex >= static_cast<int>(weaponsUsedinGame.size())) {
        engine().log().info("GameController: no weapon " + std::to_string(currentWeaponIndex + 1) +
                            " in this scene; the player keeps the weapon in hand");
        return;
    }
    for (const Handle<GameObject>& weapon : weaponsUsedinGame) {
        if (WeaponStock* stock = weapon ? weapon->getComponent<WeaponStock>() : nullptr) {
            // Ownership is taken from each listed weapon, but its place in the weapon cycle is
            // kept as it was.
            stock->setOwned(false, stock->inCycle());
        }
    }
    const GameObject* chosen = weaponsUsedinGame[static_cast<std::size_t>(currentWeaponIndex)].get();
    WeaponStock* stock = chosen ? chosen->getComponent<WeaponStock>() : nullptr;
    if (stock == nullptr) {
        return;
    }
    stock->setOwned(true, true);
    const GameObject* holder = playerWeaponComponent.get();
    if (WeaponInventory* inventory = holder ? holder->getComponent<WeaponInventory>() : nullptr) {
        // The owned flags have just changed on the weapons themselves, so the inventory recounts
        // before it is asked to switch.
        inventory->recount();
        inventory->switchTo(stock->number());
    }
}

// A headshot adds a single coin on top of its kill. With a level reward of 100, 2 headshots and 5
// kills: 100 + 2 + 10 * 5 + 50 = 202.
int GameController::rewardFor(const LevelController& level) const {
    return level.reward() + headshotCount + kKillCoins * enemyKilled + kCompletionCoins;
}

// A level is won once: a second call (a second destination, a death event too many) pays nothing more.
void GameController::SetLevelComplete() {
    LevelController* level = LevelController::instance();
    if (won_ || lost_ || level == nullptr || level->completed()) {
        return;
    }
    level->markCompleted();
    won_ = true;
    // From here currentLevel holds the stored number counted from 1, no longer the index that Init
    // worked out.
    currentLevel = GameConfiguration::GetBareLevel();
    currentCompleteLevel = GameConfiguration::GetCompletedLevels();
    // Progress moves only on the newest level: winning level 3 with 3 stored writes 4, while
    // replaying level 2 with 4 stored writes nothing.
    if (currentCompleteLevel <= currentLevel) {
        if (currentLevel == 0 && isFirstLevelPlayedFirstTime == 0) {
            GameConfiguration::SetIntegerKeyValue(GameConfiguration::isPlayedFirstTimeKey, 1);
        }
        GameConfiguration::SetCompletedLevels(currentLevel + 1);
    }
    reward = rewardFor(*level);
    GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + reward);
    ShowLevelCompletePanel();
}

void GameController::ShowLevelCompletePanel() {
    if (UIController* ui = UIController::instance()) {
        ui->ShowLevelCompletePanel();
    }
}

// A won level is not lost afterwards.
void GameController::ShowLevelFailedPanel() {
    if (won_) {
        return;
    }
    if (LevelController* level = LevelController::instance()) {
        level->markFailed();
    }
    lost_ = true;
    if (UIController* ui = UIController::instance()) {
        ui->ShowLevelFailedPanel();
    }
}

// The cause is recorded only while the level is undecided, so the first cause of a loss stays.
void GameController::playerDied() {
    if (!won_ && !lost_) {
        lostTo_ = "health";
        ShowLevelFailedPanel();
    }
}

// The panel is asked for even when the level is already lost; a won level is turned away inside
// ShowLevelFailedPanel.
void GameController::timeRanOut() {
    if (!won_ && !lost_) {
        lostTo_ = "Time";
    }
    ShowLevelFailedPanel();
}

}  // namespace fl
