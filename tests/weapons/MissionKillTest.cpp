// The first mission played with the rifle held on "Fire" at a soldier standing in front of the player.
#include <gtest/gtest.h>

#include <cmath>

#include "mission/MyNPCWaveManager.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "player/SmoothMouseLook.h"
#include "support/GameEngine.h"
#include "support/SceneFields.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRifleSlot = 5;

struct KillRun {
    bool soldierDead = false;
    int killsLeftBefore = 0;
    int killsLeftAfter = 0;
    int shots = 0;
    int creditedToRifle = 0;
    float soldierHitPoints = 0.0f;
};

// The saved weapon is the rifle, bought and chosen in the shop; the first enemy is set down 8 m in front of
// the player, who stands still with "Fire" held (or not) for four seconds.
KillRun playWithFire(bool holdFire) {
    test::GameEngine game(5);
    game->store().setInt(PlayerWeapons::kSelectedGunKey, kRifleSlot);
    game->store().setInt("Rifle", 1);  // bought in the shop
    EXPECT_FALSE(game->loadSceneNow(2));
    game.runSeconds(3.5);  // the level settles; the manager has spawned its first soldiers

    KillRun run;
    GameObject* camera = game->world().find("CameraRig/MainCamera");
    GameObject* soldier = game->world().find("EnemySoldier");
    auto* inventory = game->world().find("CameraRig/MainCamera/Weapons")->getComponent<PlayerWeapons>();
    EXPECT_NE(camera, nullptr);
    EXPECT_NE(soldier, nullptr);
    if (camera == nullptr || soldier == nullptr || inventory == nullptr) {
        return run;
    }
    EXPECT_EQ(inventory->currentNumber(), kRifleSlot);
    WeaponBehavior* rifle = inventory->current();
    EXPECT_NE(rifle, nullptr);
    if (rifle == nullptr) {
        return run;
    }
    // Auto-fire stays off: only the held trigger shoots.
    game->world().find("Player")->getComponent<FPSPlayer>()->autoFireOff();
    // Its chest on the line of sight.
    const Vector3 eye = camera->transform().position();
    Vector3 ahead = camera->transform().forward();
    ahead.y = 0.0f;
    const Vector3 spot = game->world().find("Player")->transform().position() + ahead.normalized() * 8.0f;
    // It holds its ground there, and the player looks at its chest.
    auto* agent = soldier->getComponent<NavMeshAgent>();
    EXPECT_NE(agent, nullptr);
    if (agent == nullptr) {
        return run;
    }
    EXPECT_TRUE(agent->warp(spot));
    auto* brain = soldier->getComponent<AI>();
    test::loadFields(*brain, {{"walkSpeed", 0.0f}, {"runSpeed", 0.0f}});
    agent->setSpeed(0.0f);
    auto* look = game->world().find("CameraRig")->getComponent<SmoothMouseLook>();
    EXPECT_NE(look, nullptr);
    if (look == nullptr) {
        return run;
    }
    look->pitchTo(-std::atan2(eye.y - spot.y - 1.2f, 8.0f) * 57.29578f);

    MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    run.killsLeftBefore = manager->killsLeft();
    const int shotsBefore = rifle->shotsFired();
    const int creditedBefore = rifle->kills();
    auto* damage = soldier->getComponent<CharacterDamage>();
    game->input().setButton("Fire", holdFire);
    for (int f = 0; f < 4 * 60 && damage->remainingHitPoints() > 0.0f; ++f) {
        game->frame(kFrame);
    }
    game->input().setButton("Fire", false);
    game.runSeconds(0.5);
    run.shots = rifle->shotsFired() - shotsBefore;
    run.creditedToRifle = rifle->kills() - creditedBefore;
    run.soldierHitPoints = damage->remainingHitPoints();
    run.soldierDead = damage->remainingHitPoints() <= 0.0f;
    run.killsLeftAfter = manager->killsLeft();
    return run;
}

TEST(MissionKill, TheRifleHeldOnFireKillsTheSoldierInFrontAndTheKillReachesTheWaveManager) {
    const KillRun fired = playWithFire(true);
    EXPECT_GT(fired.shots, 0);
    EXPECT_TRUE(fired.soldierDead) << fired.soldierHitPoints << " hit points left after " << fired.shots
                                   << " shots";
    EXPECT_EQ(fired.killsLeftAfter, fired.killsLeftBefore - 1);
    // Counted once, and credited back to the weapon that made the hit, whatever pellets came after it.
    EXPECT_EQ(fired.creditedToRifle, 1);

    // The same seeded run without the trigger: no shot, and the soldier stands.
    const KillRun idle = playWithFire(false);
    EXPECT_EQ(idle.shots, 0);
    EXPECT_FALSE(idle.soldierDead);
    EXPECT_EQ(idle.killsLeftAfter, idle.killsLeftBefore);
    EXPECT_EQ(idle.creditedToRifle, 0);
}

// A rifle round resolved on each body part of the mission's own soldier takes the weapon's damage times the
// part's multiplier from the soldier.
TEST(MissionKill, EachBodyPartOfTheMissionsSoldierScalesTheRiflesDamage) {
    test::GameEngine game(5);
    game->store().setInt(PlayerWeapons::kSelectedGunKey, kRifleSlot);
    game->store().setInt("Rifle", 1);  // bought in the shop
    ASSERT_FALSE(game->loadSceneNow(2));
    game.runSeconds(3.5);
    GameObject* soldier = game->world().find("EnemySoldier");
    auto* inventory = game->world().find("CameraRig/MainCamera/Weapons")->getComponent<PlayerWeapons>();
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(inventory, nullptr);
    WeaponBehavior* rifle = inventory->current();
    ASSERT_NE(rifle, nullptr);
    auto* health = soldier->getComponent<CharacterDamage>();

    const struct {
        const char* part;
        float multiplier;
    } cases[] = {{"Head", 3.0f}, {"Chest", 1.0f}, {"ArmL", 0.75f}, {"LegR", 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        GameObject* part = game->world().find(std::string("EnemySoldier/") + c.part);
        ASSERT_NE(part, nullptr);
        RaycastHit hit;
        hit.collider = part->getComponent<Collider>();
        ASSERT_NE(hit.collider, nullptr);
        hit.point = part->transform().position();
        hit.normal = Vector3{0, 0, -1};
        hit.distance = 20.0f;  // beyond the headshot reward's reach
        test::loadFields(*health, {{"hitPoints", 10000.0f}});
        rifle->HitObject(hit, Vector3{0, 0, 1}, false);
        EXPECT_NEAR(10000.0f - health->remainingHitPoints(), rifle->damagePerHit() * c.multiplier, 1e-3f);
    }
}

}  // namespace
}  // namespace fl
