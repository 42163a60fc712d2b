// The first mission scene played from its load to the win, the way the headless runner plays it.
#include <gtest/gtest.h>

#include "app/AutoKill.h"
#include "core/GameConfiguration.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

TEST(MissionPlay, TheFirstMissionIsWonByKillingItsTargetAndPaysTheLevelCoins) {
    test::GameEngine game;
    game->store().setInt("Cash", 40);
    game->store().setInt("0Complete_Level", 1);  // as the first run leaves it
    ASSERT_FALSE(game->loadSceneNow(2));
    EXPECT_EQ(game->activeSceneName(), "GamePlay");
    ASSERT_NE(game->system<NavigationSystem>()->mesh(), nullptr)
        << game->system<NavigationSystem>()->lastBuild().problem;

    game->frame(1.0f / 60.0f);  // the manager reads its level when it starts
    AutoKill autoKill(2.0);
    MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    ASSERT_NE(manager, nullptr);
    const int target = manager->killTarget();
    EXPECT_EQ(target, 5);  // level 0
    for (int frame = 0; frame < 60 * 120 && !manager->flagCaptured(); ++frame) {
        game->frame(1.0f / 60.0f);
        autoKill.frame(*game);
    }
    ASSERT_TRUE(manager->flagCaptured());
    EXPECT_EQ(manager->killsLeft(), 0);
    EXPECT_GE(manager->soldiersSpawned(), target);
    // Five kills and the seconds left on the clock, paid once on top of what was there.
    const int timeLeft = static_cast<int>(manager->minutesLeft()) * 60 + manager->wholeSecondsLeft();
    EXPECT_EQ(game->store().getInt("Cash", 0), 40 + target * 200 + timeLeft);
    // Seven seconds later the complete panel adds the level's reward, opens level 1 and selects it.
    game.runSeconds(8.0);
    EXPECT_EQ(game->store().getInt("Cash", 0), 40 + target * 200 + timeLeft + 500);
    EXPECT_EQ(GameConfiguration::GetSelectedLevel(0), 1);
    EXPECT_EQ(GameConfiguration::GetCompleteLevel(0), 2);
}

TEST(MissionPlay, SoldiersWalkTheirPatrolRoutesOnTheNavigationMesh) {
    test::GameEngine game;
    ASSERT_FALSE(game->loadSceneNow(2));
    game.runSeconds(3.5);
    GameObject* enemy = game->world().find("EnemySoldier");
    ASSERT_NE(enemy, nullptr);
    const Vector3 start = enemy->transform().position();
    game.runSeconds(3.0);
    EXPECT_GT((enemy->transform().position() - start).length(), 1.0f);
}

}  // namespace
}  // namespace fl
