#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "mission/GameController.h"
#include "mission/LevelController.h"
#include "mission/UIController.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/WaveManager.h"
#include "platform/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "support/GameEngine.h"
#include "support/Press.h"

namespace fl {
namespace {

using Config = GameConfiguration;

constexpr int kTrainingScene = 6;
constexpr int kRifleItem = 5;
constexpr int kRifle = 5;

// The training ground's single-list levels, played from the objective's OK on.
class TrainingGround : public ::testing::Test {
  protected:
    void start(int level) {
        Config::SetBareLevel(level);
        Config::SetIntegerKeyValue(Config::SelectedItemKey, kRifleItem);
        Config::SetIntegerKeyValue(Config::SelectedGunKey, kRifle);
        Config::setTotalCash(1000);
        ASSERT_FALSE(game_->loadSceneNow(kTrainingScene));
        game_.runSeconds(0.2);
        ASSERT_NE(GameController::instance(), nullptr);
        ASSERT_TRUE(test::press(game_, "Canvas/ObjectivePanel/OkButton"));
        game_.runSeconds(0.5);
    }

    // The live soldiers of the enemy side, placed or sent in.
    std::vector<CharacterDamage*> enemies() {
        std::vector<CharacterDamage*> found;
        for (const auto& object : game_->world().objects()) {
            CharacterDamage* damage = object->getComponent<CharacterDamage>();
            if (damage != nullptr && !object->isTemplate() && !damage->isDead() &&
                object->activeInHierarchy()) {
                found.push_back(damage);
            }
        }
        return found;
    }

    int killAll() {
        int killed = 0;
        for (CharacterDamage* enemy : enemies()) {
            enemy->ApplyDamage(enemy->hitPoints + 1.0f, {}, {}, nullptr, true, false);
            ++killed;
        }
        game_.runSeconds(0.1);
        return killed;
    }

    FPSPlayer& player() { return *game_->world().findComponent<FPSPlayer>(); }
    GameController& controller() { return *GameController::instance(); }
    bool shown(const char* path) {
        const GameObject* o = game_->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    void reach(const char* path) {
        const GameObject* target = game_->world().findIncludingInactive(path);
        ASSERT_NE(target, nullptr) << path;
        game_->world().find("Player")->transform().setPosition(target->transform().position());
        game_.runSeconds(0.3);
    }

    test::GameEngine game_;
};

// Each kind of level is won by what its type asks, pays its reward once and opens the next level.
TEST_F(TrainingGround, EachLevelTypeIsWonByItsOwnRule) {
    struct Case {
        int level;
        const char* destination;  // reached after the kills; none for the other types
        int reward;
    };
    for (const Case& c :
         {Case{1, nullptr, 200}, Case{2, "Levels/Level2/Destination", 300}, Case{3, nullptr, 400}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Config::SetCompletedLevels(c.level);
        start(c.level);
        EXPECT_EQ(player().currentHitPoints(), player().maxHitPoints());
        int kills = 0;
        if (c.level == 3) {
            // Three waves: every soldier a spawner sends is shot as it comes, until the level is won.
            for (int step = 0; step < 240 && !controller().won(); ++step) {
                kills += killAll();
                game_.runSeconds(0.4);
            }
            EXPECT_EQ(kills, 4 + 6 + 8);
        } else {
            kills = killAll();
            EXPECT_EQ(kills, LevelController::instance()->enemiesCount());
            game_.runSeconds(0.5);
            if (c.destination != nullptr) {
                EXPECT_FALSE(controller().won()) << "the destination must be reached as well";
                EXPECT_TRUE(shown(c.destination));
                reach(c.destination);
            }
        }
        ASSERT_TRUE(controller().won());
        EXPECT_TRUE(shown("Canvas/LevelCompletePanel"));
        EXPECT_EQ(Config::GetCompletedLevels(), c.level + 1);
        // A wave level's kills are the spawners' soldiers, not the level's own: it counts none of them.
        const int counted = c.level == 3 ? 0 : kills;
        EXPECT_EQ(controller().lastReward(), c.reward + controller().headshots() + 10 * counted + 50);
        EXPECT_EQ(Config::getTotalCash(), 1000 + controller().lastReward());
    }
}

// The player's death loses any kind of level; no later kill or destination wins it.
TEST_F(TrainingGround, EachLevelTypeIsLostWhenThePlayerDies) {
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        start(level);
        player().ApplyDamage(10000.0f, nullptr, false);
        game_.runSeconds(0.2);
        EXPECT_TRUE(controller().lost());
        EXPECT_TRUE(shown("Canvas/LevelFailedPanel"));
        const int cash = Config::getTotalCash();
        game_->time().setTimeScale(1.0f);
        killAll();
        if (level == 2) {
            reach("Levels/Level2/Destination");
        }
        EXPECT_FALSE(controller().won());
        EXPECT_EQ(Config::getTotalCash(), cash);
        EXPECT_EQ(Config::GetCompletedLevels(), 0);
    }
}

// The wave level's soldiers come from its spawners and stand on the navigation mesh, hunting the player.
TEST_F(TrainingGround, SpawnersPlaceTheirSoldiersOnTheNavigationMesh) {
    start(3);
    game_.runSeconds(12.0);  // past the 10 s warm-up
    std::vector<CharacterDamage*> sent = enemies();
    ASSERT_FALSE(sent.empty());
    game_.runSeconds(1.0);
    for (CharacterDamage* enemy : sent) {
        const AI* brain = enemy->gameObject().getComponent<AI>();
        ASSERT_NE(brain, nullptr);
        EXPECT_TRUE(brain->spawned);
        EXPECT_TRUE(brain->huntPlayer);
        const NavMeshAgent* agent = enemy->gameObject().getComponent<NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->isOnNavMesh()) << enemy->gameObject().name();
    }
}

// A level past the list starts level 1; the shop's weapon is the one in hand.
TEST_F(TrainingGround, AStoredLevelPastTheListPlaysTheFirstWithTheShopsWeapon) {
    start(9);
    EXPECT_EQ(Config::GetBareLevel(), 1);
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_FALSE(shown("Levels/Level2"));
    EXPECT_FALSE(shown("Levels/Level3"));
    EXPECT_TRUE(shown("CameraRig/MainCamera/Weapons/Rifle"));
}

}  // namespace
}  // namespace fl
