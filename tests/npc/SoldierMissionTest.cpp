// The first mission played headless with nobody at the controls: the enemy soldiers find the player
// and kill them, and the mission fails once, for the player's health.
#include <gtest/gtest.h>

#include "mission/GameStat.h"
#include "npc/AI.h"
#include "npc/NPCAttack.h"
#include "platform/Engine.h"
#include "player/FPSPlayer.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

TEST(SoldierMission, WithNoInputTheSoldiersKillThePlayerAndTheMissionFailsOnceForHealth) {
    test::GameEngine game(3);
    game->store().setString("InfiniteMode", "No");  // as the main menu leaves it for a mission
    ASSERT_FALSE(game->loadSceneNow(2));
    game->frame(1.0f / 60.0f);
    const FPSPlayer* player = game->world().findComponent<FPSPlayer>();
    ASSERT_NE(player, nullptr);
    const GameStat* outcome = GameStat::instance();
    ASSERT_NE(outcome, nullptr);
    for (int frame = 0; frame < 60 * 120 && outcome->FailDueTo.empty(); ++frame) {
        game->frame(1.0f / 60.0f);
    }
    ASSERT_EQ(outcome->FailDueTo, "health");
    EXPECT_LE(player->hitPoints, 1.0f);
    EXPECT_FALSE(outcome->isGameComplete());
    // Whoever keeps fighting afterwards, the failure is reported once and no soldier fires again.
    int shots = 0;
    auto countShots = [&] {
        int n = 0;
        for (const auto& object : game->world().objects()) {
            if (const NPCAttack* weapon = object->getComponent<NPCAttack>();
                weapon && !object->isTemplate()) {
                n += weapon->totalShots();
            }
        }
        return n;
    };
    game.runSeconds(0.5);
    shots = countShots();
    game.runSeconds(10.0);
    EXPECT_EQ(countShots(), shots);
    EXPECT_EQ(game->log().count("-Failed-health"), 1u);
}

}  // namespace
}  // namespace fl
