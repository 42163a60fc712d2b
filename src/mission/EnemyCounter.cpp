#include "mission/EnemyCounter.h"

#include <algorithm>
#include <string>

#include "core/GameConfiguration.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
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
        .method("AddHeadShot", &EnemyCounter::AddHeadShot);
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
    if (LevelEnemies.empty()) {
        return 0;
    }
    return LevelEnemies[std::clamp(level, 0, static_cast<int>(LevelEnemies.size()) - 1)];
}

void EnemyCounter::onStarted() {
    GameConfiguration::SetInfiniteMode("No");
    SelectedLevel = GameConfiguration::GetBareLevel();
    RemainingEnemies = totalEnemies = levelEnemies(SelectedLevel);
    if (infiniteMode_ == "Yes") {
        RemainingEnemies = 0;  // kills so far
    }
}

void EnemyCounter::update() {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    if (manager == nullptr) {
        return;
    }
    if (infiniteMode_ == "Yes") {
        if (Text* text = RemainingText.get()) {
            text->text = std::to_string(RemainingEnemies);
        }
        return;
    }
    RemainingEnemies = manager->totalEnemies_To_Be_Killed;
    totalEnemies = manager->killTarget();
    if (Text* text = RemainingText.get()) {
        text->text = std::to_string(RemainingEnemies) + " / " + std::to_string(totalEnemies);
    }
}

}  // namespace fl
