// The first mission played headless with nobody at the controls: the enemy soldiers find the player
// and kill them, and the mission fails once, for the player's health.
#include <gtest/gtest.h>

#include <vector>

#include "mission/GameStat.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/NPCAttack.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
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
    for (int frame = 0; frame < 60 * 120 && outcome->failCause().empty(); ++frame) {
        game->frame(1.0f / 60.0f);
    }
    ASSERT_EQ(outcome->failCause(), "health");
    EXPECT_LE(player->currentHitPoints(), 1.0f);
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

// A soldier shot dead falls as a ragdoll, its parts come to rest and sleep, and it lies where it fell
// until its stay ends.
TEST(SoldierMission, ADeadSoldierLiesAsleepWhereItFellForItsStay) {
    test::GameEngine game(3);
    ASSERT_FALSE(game->loadSceneNow(2));
    CharacterDamage* victim = nullptr;
    for (int frame = 0; frame < 60 * 30 && victim == nullptr; ++frame) {
        game->frame(1.0f / 60.0f);
        for (const auto& object : game->world().objects()) {
            const AI* brain = object->getComponent<AI>();
            if (brain != nullptr && brain->factionNumber() != 1 && !object->isTemplate() &&
                object->activeInHierarchy()) {
                victim = object->getComponent<CharacterDamage>();
                break;
            }
        }
    }
    ASSERT_NE(victim, nullptr);
    const Handle<GameObject> body(&victim->gameObject());
    const std::vector<Rigidbody*> parts = body->getComponentsInChildren<Rigidbody>();
    ASSERT_GE(parts.size(), 2u);
    victim->ApplyDamage(500, {0, 0, 1}, body->transform().position() + Vector3{0, 1, -5}, nullptr, true,
                        false);
    game.runSeconds(6.0);
    std::vector<Vector3> lying;
    for (const Rigidbody* part : parts) {
        EXPECT_FALSE(part->isKinematic());
        EXPECT_TRUE(part->isSleeping()) << part->gameObject().name();
        EXPECT_LT(part->position().y, body->transform().position().y + 0.6f) << part->gameObject().name();
        lying.push_back(part->position());
    }
    game.runSeconds(8.5);  // 14.5 s after the death
    ASSERT_TRUE(body);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->position(), lying[i]) << parts[i]->gameObject().name();
    }
    game.runSeconds(1.0);
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace fl
