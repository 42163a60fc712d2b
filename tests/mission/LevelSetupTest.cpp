/*
 * Checks how a level is set up when its scene loads: where the player is put, and when enemies
 * come and with what damage. setupScene builds the scene as JSON text, the fixture hands it to a
 * test engine at build index 2, and start() loads it and plays one frame. A test that needs a mode
 * or level writes it before start(), then reads positions, enemies and log lines from the running
 * world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/GameConfiguration.h"
#include "npc/AI.h"
#include "npc/AutomateLevelManager.h"
#include "npc/NPCAttack.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using nlohmann::json;
using Config = GameConfiguration;

constexpr float kFrame = 1.0f / 60.0f;

// Point i stands at x = 2i on the given z and is turned 30i degrees about y, so the player's pose
// tells which point was used.
json points(const char* parent, int count, float z) {
    json children = json::array();
    for (int i = 0; i < count; ++i) {
        children.push_back({{"name", "P" + std::to_string(i)},
                            {"position", {2.0 * i, 0, z}},
                            {"rotation", {0, 30.0 * i, 0}}});
    }
    return {{"name", parent}, {"children", children}};
}

// Must follow the P0, P1 naming of points(), because the scene's references are built from these
// paths.
std::vector<std::string> paths(const char* parent, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(std::string(parent) + "/P" + std::to_string(i));
    }
    return out;
}

// A player, three start points, two enemy spawn points and the level setup components: the start points
// alone, or with the automatic spawner.
std::string setupScene(bool automatic) {
    json settings = {{"type", "LevelSettings"}, {"LevelPositions", paths("Starts", 3)}, {"MyPlayer", "Player"}};
    // The enemy and damage tables have three entries, for levels 0 to 2, so level 2 gets 4 enemies
    // with damage 7.
    json automate = {{"type", "AutomateLevelManager"},
                     {"fps_Player", "Player"},
                     {"player_Spawn_Points", paths("Starts", 3)},
                     {"types_OF_NPC", {"@Enemy"}},
                     {"npc_Spawn_Points", paths("EnemyPoints", 2)},
                     {"total_Enemies_Per_Level", {1, 2, 4}},
                     {"damageToPlayer", {3, 5, 7}},
                     {"time_Before_Start_Spawning", 1.0},
                     {"time_BTW_NPC_Spawns", 2.0}};
    json enemy = {{"name", "Enemy"},
                  {"components",
                   {{{"type", "AI"}, {"factionNum", 2}},
                    {{"type", "NPCAttack"}},
                    {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}};
    json objects = {{{"name", "Player"}, {"tag", "Player"}, {"position", {0, 0, 0}}},
                    points("Starts", 3, 10),
                    points("EnemyPoints", 2, -10),
                    {{"name", "Setup"}, {"components", automatic ? json{settings, automate} : json{settings}}}};
    return json{{"name", "Setup"}, {"settings", {{"navigation", false}}}, {"objects", objects}, {"templates", {enemy}}}
        .dump();
}

class LevelSetup : public ::testing::Test {
  protected:
    explicit LevelSetup(bool automatic = true) : engine_({{2, setupScene(automatic)}}, registerGameTypes) {}
    // A failed ASSERT leaves only this helper, not the test that called it.
    void start() {
        ASSERT_FALSE(engine_->loadSceneNow(2));
        engine_->frame(kFrame);
    }
    Vector3 player() { return engine_->world().find("Player")->transform().position(); }
    // The Enemy template carries an AI component too, so templates are left out.
    std::vector<GameObject*> enemies() {
        std::vector<GameObject*> found;
        for (const auto& object : engine_->world().objects()) {
            if (object->getComponent<AI>() != nullptr && !object->isTemplate()) {
                found.push_back(object.get());
            }
        }
        return found;
    }

    test::TestEngine engine_;
};

class StartPoints : public LevelSetup {
  protected:
    StartPoints() : LevelSetup(false) {}
};

// The start point by the bare level in a mission, a random one (taken out of its parent) in the endless
// run, and none when the mode was never written.
TEST_F(StartPoints, PutThePlayerAtTheLevelsPointOrARandomOneInTheEndlessRun) {
    Config::SetInfiniteMode("No");
    Config::SetBareLevel(2);
    Config::SetIntegerKeyValue(Config::SelectedGunKey, 4);
    start();
    EXPECT_TRUE(engine_->log().contains("Gun Number  4"));
    // Level 2 takes P2: x = 2 * 2 = 4, and the yaw below is 30 * 2 = 60 degrees.
    EXPECT_EQ(player(), (Vector3{4, 0, 10}));
    EXPECT_NEAR(engine_->world().find("Player")->transform().eulerAngles().y, 60.0f, 0.01f);
}

TEST_F(StartPoints, AreRandomInTheEndlessRun) {
    Config::SetInfiniteMode("Yes");
    start();
    const Vector3 at = player();
    // The three points share z = 10 while x depends on the draw, and the player began at z = 0, so
    // z alone shows the move.
    EXPECT_FLOAT_EQ(at.z, 10.0f);
    int detached = 0;
    for (int i = 0; i < 3; ++i) {
        const GameObject* point = engine_->world().find("P" + std::to_string(i));
        // A lookup that finds nothing, or a point still under a parent, adds 0.
        detached += point != nullptr && point->transform().parent() == nullptr ? 1 : 0;
    }
    EXPECT_EQ(detached, 1);
    EXPECT_TRUE(engine_->log().contains("Random: "));
}

TEST_F(StartPoints, LeaveThePlayerWhenTheModeWasNeverWritten) {
    start();
    EXPECT_EQ(player(), (Vector3{0, 0, 0}));
}

TEST_F(LevelSetup, TheAutomaticSpawnerSendsTheLevelsEnemiesAtTheirPaceAndDamage) {
    Config::SetInfiniteMode("No");
    Config::SetBareLevel(2);
    start();
    engine_.runSeconds(0.9, kFrame);
    EXPECT_TRUE(enemies().empty());
    // At 1, 3, 5 and 7 s: four enemies, at the spawn points, hunting the player with level 2's damage.
    const std::vector<std::pair<double, std::size_t>> clock{{0.2, 1}, {2.0, 2}, {2.0, 3}, {2.0, 4}, {4.0, 4}};
    // The runs add up: with the 0.9 s before them the checks fall at about 1.1, 3.1, 5.1, 7.1 and
    // 11.1 s, and the last shows that no fifth enemy comes.
    for (const auto& [seconds, count] : clock) {
        engine_.runSeconds(seconds, kFrame);
        EXPECT_EQ(enemies().size(), count);
    }
    for (GameObject* enemy : enemies()) {
        EXPECT_TRUE(enemy->getComponent<AI>()->huntPlayer);
        EXPECT_FLOAT_EQ(enemy->getComponent<NPCAttack>()->damage, 7.0f);
        // The second enemy point is turned 30 degrees, yet the enemies keep the default rotation:
        // they take no turn from their point.
        EXPECT_EQ(enemy->transform().rotation(), Quaternion());
    }
    EXPECT_TRUE(engine_->log().contains("End Of Coroutine"));
}

// A level past the tables sends no one and says so, rather than reading past them.
TEST_F(LevelSetup, ALevelPastTheTablesSendsNoOne) {
    Config::SetInfiniteMode("No");
    Config::SetBareLevel(7);
    start();
    // Well past the 1 s delay and several 2 s gaps, so a spawner that was running would have sent
    // someone.
    engine_.runSeconds(10.0, kFrame);
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(engine_->log().contains("no enemies, spawn points or tables for level 7"));
    EXPECT_TRUE(engine_->log().contains("LevelSettings: no start point for level 7"));
}

}  // namespace
}  // namespace fl
