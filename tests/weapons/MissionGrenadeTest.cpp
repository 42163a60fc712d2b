// A grenade thrown with the grenade key in the first mission: the soldiers within its reach die, the one
// behind a wall lives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/NPCAttack.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"
#include "player/SmoothMouseLook.h"
#include "support/GameEngine.h"
#include "support/SceneFields.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/ZuboObjectPool.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A soldier of the enemy's template set down at `at`, standing its ground.
CharacterDamage* enemyAt(test::GameEngine& game, const Vector3& at) {
    const GameObject* source = nullptr;
    for (const auto& object : game->world().objects()) {
        if (object->isTemplate() && object->name() == "EnemySoldier" &&
            object->transform().parent() == nullptr) {
            source = object.get();
        }
    }
    EXPECT_NE(source, nullptr);
    if (source == nullptr) {
        return nullptr;
    }
    GameObject* soldier = game->world().spawn(*source, at, Quaternion::identity());
    auto* brain = soldier->getComponent<AI>();
    test::loadFields(*brain, {{"walkSpeed", 0.0f}, {"runSpeed", 0.0f}});
    soldier->getComponent<NavMeshAgent>()->setSpeed(0.0f);
    return soldier->getComponent<CharacterDamage>();
}

// Nobody fights but the player: every soldier's gun is switched off, the squad's too, as they come.
void quietSoldiers(test::GameEngine& game, double seconds) {
    for (double t = 0.0; t < seconds; t += 0.1) {
        for (const auto& object : game->world().objects()) {
            if (auto* attack = object->getComponent<NPCAttack>();
                attack != nullptr && !object->isTemplate()) {
                attack->setEnabled(false);
            }
        }
        game.runSeconds(0.1);
    }
}

struct GrenadeRun {
    std::vector<bool> inReachDead;
    bool farDead = false;
    int poolCopiesMade = 0;
};

// Two soldiers near where the grenade lands and a third as near, with or without a wall between.
GrenadeRun throwGrenade(bool wallBetween) {
    GrenadeRun run;
    test::GameEngine game(3);
    game->store().setInt(PlayerWeapons::kSelectedGunKey, 5);
    game->store().setInt("Rifle", 1);
    game->store().setInt("TotalGernades", 2);
    EXPECT_FALSE(game->loadSceneNow(2));
    quietSoldiers(game, 3.0);
    game->world().find("Player")->getComponent<FPSPlayer>()->autoFireOff();
    auto* look = game->world().find("CameraRig")->getComponent<SmoothMouseLook>();
    look->pitchTo(-35.0f);  // looking down at the ground a few metres ahead, where the grenade lands
    quietSoldiers(game, 0.3);

    const Transform& cam = game->world().find("CameraRig/MainCamera")->transform();
    Vector3 ahead = cam.forward();
    ahead.y = 0.0f;
    ahead = ahead.normalized();
    const Vector3 side = Vector3::up().cross(ahead).normalized();
    const Vector3 feet = game->world().find("Player")->transform().position();
    std::vector<CharacterDamage*> inReach = {enemyAt(game, feet + ahead * 4.0f + side * 2.0f),
                                             enemyAt(game, feet + ahead * 6.0f - side * 1.5f)};
    CharacterDamage* far = enemyAt(game, feet + ahead * 5.0f - side * 5.5f);
    if (wallBetween) {
        GameObject& wall = game->world().createObject("TestWall");
        wall.transform().setPosition(feet + ahead * 5.0f - side * 4.0f + Vector3{0, 2, 0});
        wall.transform().setRotation(Quaternion::fromToRotation(Vector3::right(), side));
        wall.addComponent<BoxCollider>()->setSize({0.4f, 4.0f, 8.0f});
    }
    quietSoldiers(game, 0.5);

    const int copies = ZuboObjectPool::instance()->copiesMade();
    game->input().setButton("Throw Grenade", true);
    quietSoldiers(game, 0.4);
    game->input().setButton("Throw Grenade", false);
    quietSoldiers(game, 4.0);  // the fuse, the blast, its sound
    for (const CharacterDamage* d : inReach) {
        run.inReachDead.push_back(d != nullptr && d->isDead());
    }
    run.farDead = far != nullptr && far->isDead();
    run.poolCopiesMade = ZuboObjectPool::instance()->copiesMade() - copies;
    return run;
}

TEST(MissionGrenade, AThrownGrenadeKillsTheSoldiersInItsReachAndNotTheOneBehindAWall) {
    for (const bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "wall between" : "open ground");
        const GrenadeRun run = throwGrenade(wall);
        EXPECT_EQ(run.inReachDead, (std::vector<bool>{true, true}));
        EXPECT_EQ(run.farDead, !wall);
        EXPECT_EQ(run.poolCopiesMade, 0);  // the grenade came from the pool
    }
}

}  // namespace
}  // namespace fl
