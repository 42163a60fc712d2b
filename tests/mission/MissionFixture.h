/*
 * Builds a complete mission scene from a handful of settings and runs it in a test engine. A
 * MissionLayout goes into missionScene, which writes the level, player, interface, wave manager
 * and soldier templates as JSON text; Mission loads that text at build index 2 and hands out the
 * running manager. The scene's parts refer to each other by path or by "@" and a template's name,
 * so a renamed object must be renamed in each reference as well. Call start() before running time
 * or counting soldiers.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "npc/AI.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl::test {

// A small mission scene: a floor, spawn points with trigger volumes, two patrol routes, a player, soldier
// and squad templates, the wave manager and, when asked, the outcome controller with its versus panel.
struct MissionLayout {
    std::vector<std::vector<float>> spawnPoints{{-6, 0, 0}, {6, 0, 0}};
    // One entry per level: its length also becomes the manager's total_Levels, so {5, 8} makes two
    // levels.
    std::vector<int> killTargets{5};
    int enemiesAtStart = 3;
    float gap = 2.0f;
    bool withGameStat = false;
    bool useTime = false;
    float min = 8.0f;
    float sec = 40.0f;
    // Where the player starts; the manager moves it onto a spawn point at start.
    std::vector<float> playerAt{0, 0, 8};
};

// The death event targets the template by its own name and passes the faction on to AiDie, so name
// and faction here must match what the scene lists. The collider sits on the Body child, not on
// the root that holds the AI and the damage component.
inline nlohmann::json soldierTemplate(const std::string& name, int faction) {
    return {{"name", name},
            {"components",
             {{{"type", "AI"}, {"factionNum", faction}},
              {{"type", "CharacterDamage"},
               {"onDie",
                {{{"target", "@" + name},
                  {"component", "CharacterDamage"},
                  {"method", "AiDie"},
                  {"arg", faction}}}}},
              {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}},
            {"children",
             {{{"name", "Body"},
               {"layer", 13},
               {"tag", "Flesh"},
               {"position", {0, 0.8, 0}},
               {"components", {{{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.4}}}}}}}};
}

inline std::string missionScene(const MissionLayout& layout) {
    using nlohmann::json;
    // An explicit array, because a default json value is null and would stay null for a layout
    // without spawn points.
    json points = json::array();
    for (std::size_t i = 0; i < layout.spawnPoints.size(); ++i) {
        // The trigger is a 2-unit cube raised by 1, so it stands on its point. The default points
        // are 12 units apart and the player starts at z = 8, so the volumes do not meet and the
        // player starts outside both.
        points.push_back(
            {{"name", "P" + std::to_string(i)},
             {"position", layout.spawnPoints[i]},
             {"rotation", {10, 90.0 * static_cast<double>(i), 0}},
             {"components",
              {{{"type", "NPCSpawnPoint"}},
               {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {2, 2, 2}}}}}});
    }
    json routes = json::array();
    for (int r = 0; r < 2; ++r) {
        const std::string name = "Route" + std::to_string(r);
        // The waypoint paths spell out the hierarchy built further down, Level, Routes, then the
        // route. Both routes run from x = -4 to x = 4, the first at z = 0 and the second at z = 4.
        routes.push_back({{"name", name},
                          {"components",
                           {{{"type", "WaypointGroup"},
                             {"wayPoints", {"Level/Routes/" + name + "/A", "Level/Routes/" + name + "/B"}}}}},
                          {"children",
                           {{{"name", "A"}, {"position", {-4, 0, 4.0 * r}}},
                            {{"name", "B"}, {"position", {4, 0, 4.0 * r}}}}}});
    }
    // Each "Hud/" path used here needs a child of that name in the hud object below, and each "@"
    // name needs an entry in the templates. The three squad members, sprites and dancers are
    // parallel lists of equal length.
    json manager = {{"type", "MyNPCWaveManager"},
                    {"environment", "Level"},
                    {"fps_Player", "Player"},
                    {"playerCameraSmoothMouseLook", "Player/Camera"},
                    {"env_Enem_Player_SP_Array",
                     {{{"level_Name", "Test yard"},
                       {"total_Levels", layout.killTargets.size()},
                       {"enemies_PerLevel_AtStart", layout.enemiesAtStart},
                       {"enemies_ToBe_Killed_PerLevel", layout.killTargets},
                       {"spawnPoints_Parent", "Level/SpawnPoints"},
                       {"enemyPatrolPointsParent", "Level/Routes"}}}},
                    {"typesOfNPC", {"@Friend", "@Enemy"}},
                    {"teamMembers", {"@Squad0", "@Squad1", "@Squad2"}},
                    {"teamMemberSprites", {"s0.png", "s1.png", "s2.png"}},
                    {"companionImage", "Hud/Portrait"},
                    {"companionImageObject", "Hud/Portrait"},
                    {"companionHealthBar", "Hud/Health"},
                    {"danceCompanion", {"Hud/Dancer0", "Hud/Dancer1", "Hud/Dancer2"}},
                    {"gameplayTimeText", "Hud/Clock"},
                    {"TotalCash", "Hud/TotalCash"},
                    {"HeadShot", "Hud/HeadShot"},
                    {"Timeremain", "Hud/Timeremain"},
                    {"totalEnemykilled", "Hud/Killed"},
                    {"NoofCollectcoinpack", "Hud/Packs"},
                    {"Coincollected", "Hud/CoinsCollected"},
                    {"Coinheadshot", "Hud/CoinsHeadShot"},
                    {"Cointime", "Hud/CoinsTime"},
                    {"Coinenemykilled", "Hud/CoinsKilled"},
                    {"time_BTW_NPC_Spawn", layout.gap},
                    {"min", layout.min},
                    {"sec", layout.sec},
                    {"useTime", layout.useTime}};
    json hud = {{"name", "Hud"}, {"children", json::array()}};
    // The list serves both the wave manager and the outcome controller, so the labels exist even
    // when the controller is left out.
    for (const char* text :
         {"Clock", "TotalCash", "HeadShot", "Timeremain", "Killed", "Packs", "CoinsCollected",
          "CoinsHeadShot", "CoinsTime", "CoinsKilled", "MyKills", "TheirKills", "Result", "Mine", "Theirs"}) {
        hud["children"].push_back({{"name", text}, {"components", {{{"type", "Text"}}}}});
    }
    hud["children"].push_back({{"name", "Portrait"}, {"components", {{{"type", "Image"}}}}});
    // The bar starts at 0.2, so another fill read later shows that the mission has written to it.
    hud["children"].push_back(
        {{"name", "Health"}, {"components", {{{"type", "Image"}, {"fillAmount", 0.2}}}}});
    // These start switched off, so a test that finds one active knows the mission has shown it.
    for (const char* panel : {"Versus", "Dance", "Dancer0", "Dancer1", "Dancer2", "Complete"}) {
        hud["children"].push_back({{"name", panel}, {"active", false}});
    }
    hud["children"].push_back({{"name", "GamePlay"}});
    hud["children"].push_back({{"name", "MiniMap"}});
    // The floor box is 1 high and centred at y = -0.5, which puts its top at y = 0. The player's
    // capsule is centred at 0.9 with height 1.8, so its foot rests at that level.
    json objects = {
        {{"name", "Level"},
         {"children",
          {{{"name", "Floor"},
            {"position", {0, -0.5, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {30, 1, 30}}}}}},
           {{"name", "SpawnPoints"}, {"children", points}},
           {{"name", "Routes"}, {"children", routes}}}}},
        {{"name", "Player"},
         {"tag", "Player"},
         {"layer", 11},
         {"position", layout.playerAt},
         {"components",
          {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}}}},
         {"children", {{{"name", "Camera"}, {"components", {{{"type", "SmoothMouseLook"}}}}}}}},
        hud,
        {{"name", "Mission"}, {"components", {manager}}}};
    if (layout.withGameStat) {
        objects.push_back({{"name", "Outcome"},
                           {"components",
                            {{{"type", "GameStat"},
                              {"myKills", "Hud/MyKills"},
                              {"oponentKills", "Hud/TheirKills"},
                              {"VictoryPanel", "Hud/Versus"},
                              {"GamePlayUI", "Hud/GamePlay"},
                              {"miniMapCanvas", "Hud/MiniMap"},
                              {"victoryDancePanel", "Hud/Dance"},
                              {"CompletePanel", "Hud/Complete"},
                              {"VictoryDefeatText", "Hud/Result"},
                              {"playerScore", "Hud/Mine"},
                              {"oponentScore", "Hud/Theirs"}}}}});
    }
    // Squad members share faction 1 with Friend, so Mission::soldiers(1) returns both kinds
    // together.
    json templates = {soldierTemplate("Friend", 1), soldierTemplate("Enemy", 2), soldierTemplate("Squad0", 1),
                      soldierTemplate("Squad1", 1), soldierTemplate("Squad2", 1)};
    return json{{"name", "Mission"},
                {"settings", {{"navigation", false}}},
                {"objects", objects},
                {"templates", templates}}
        .dump();
}

// An engine with the game's types over a temporary mission scene at build index 2.
class Mission {
  public:
    explicit Mission(const MissionLayout& layout = {}, std::uint64_t seed = 1)
        : engine_({{2, missionScene(layout)}}, registerGameTypes, seed) {
        // The points are reset through a static call and do not belong to one scene, so without
        // this a test could start with the points of the one before it.
        GameStat::resetPoints();
    }

    // Loads the scene; settings written before this are what the mission reads.
    MyNPCWaveManager& start() {
        // EXPECT is used because gtest's ASSERT macros need a function that returns void. The
        // manager's instance is asked for only after the load and one frame, when the scene has
        // created it.
        EXPECT_FALSE(engine_->loadSceneNow(2));
        engine_->frame(kFrame);
        return *MyNPCWaveManager::instance();
    }
    Engine& engine() { return *engine_; }
    void run(double seconds) { engine_.runSeconds(seconds, kFrame); }

    // The pointers do not own the soldiers, who can be destroyed as the mission runs, so ask again
    // after each run() instead of keeping the list.
    std::vector<GameObject*> soldiers(int faction) {
        std::vector<GameObject*> found;
        for (const auto& object : engine_->world().objects()) {
            const AI* brain = object->getComponent<AI>();
            // A dead soldier's brain is switched off, whether or not its body stays.
            if (brain && brain->enabled() && brain->factionNumber() == faction && !object->isTemplate() &&
                !object->isPendingDestroy()) {
                found.push_back(object.get());
            }
        }
        return found;
    }

    // The step for start() and run(): run(2.0) plays about 120 frames.
    static constexpr float kFrame = 1.0f / 60.0f;

  private:
    TestEngine engine_;
};

}  // namespace fl::test
