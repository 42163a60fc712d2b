/*
 * Builds small one-level scenes as JSON, runs them in a test engine, and checks how the level
 * starts, is won, is lost and pays out. A LevelSetup goes through levelScene into a
 * SingleListLevel, which loads the scene, runs a frame and presses the objective's OK, so a test
 * begins with the level already under way. Tests then kill enemies or step frames and read the
 * outcome from the game controller, the log and the HUD objects. Cash and the controller instances
 * are reached statically, so only one level may exist at a time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "app/GameTypes.h"
#include "core/GameConfiguration.h"
#include "mission/GameController.h"
#include "mission/LevelController.h"
#include "mission/UIController.h"
#include "npc/CharacterDamage.h"
#include "platform/Engine.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;  // one physics step

// One single-list level as a scene sets it: its type, its enemies, its clock and what it shows.
struct LevelSetup {
    // Tests fill these fields by position: {2, 0, 0.0f, true} is type 2, no enemies, no seconds,
    // with a destination. Reordering them changes what those tests set up.
    int type = 0;
    int enemies = 1;
    // Zero does not mean an expired clock: the untimed cases below expect the level to stay
    // winnable.
    float seconds = 0.0f;
    bool destination = false;
    int reward = 100;
    bool cutScene = false;
};

std::string levelScene(const LevelSetup& setup) {
    json enemies = json::array();
    json enemyPaths = json::array();
    for (int i = 0; i < setup.enemies; ++i) {
        // The same name forms the child object, its path in the controller's list and the path
        // killAll looks up, so the three must change together.
        const std::string name = "Enemy" + std::to_string(i);
        // Each death calls UpdateEnemyCount on the level's controller, which is how a kill reaches
        // the level's rules.
        enemies.push_back(
            {{"name", name},
             {"components",
              {{{"type", "CharacterDamage"},
                {"onDie", {{{"target", "Levels/L1"}, {"component", "LevelController"}, {"method", "UpdateEnemyCount"}}}}}}}});
        enemyPaths.push_back("Levels/L1/" + name);
    }
    json controller = {{"type", "LevelController"},
                       {"levelType", setup.type},
                       {"LevelObjectiveString", "Clear the yard"},
                       {"enemies", enemyPaths},
                       {"levelCompletionReward", setup.reward},
                       {"timeForTHisLevel", setup.seconds}};
    json children = enemies;
    // The key is written only on request, so type 2 without it gives the "no destination point"
    // case. The object starts inactive, so seeing it active later means the running level switched
    // it on.
    if (setup.destination) {
        controller["DestinationPoint"] = "Levels/L1/Destination";
        children.push_back({{"name", "Destination"}, {"active", false}});
    }
    if (setup.cutScene) {
        controller["hasCutScene"] = true;
        controller["cutSceneObj"] = "Levels/L1/CutScene";
        children.push_back({{"name", "CutScene"}, {"active", false}});
    }
    json text = {{"components", {{{"type", "Text"}}}}};
    json hud = {{"name", "Hud"}, {"children", json::array()}};
    for (const char* name : {"Time", "Count", "Objective"}) {
        // Copies the template, so each label gets its own name.
        json t = text;
        t["name"] = name;
        hud["children"].push_back(t);
    }
    // These start inactive, so a true result from shown() comes from the running game and not from
    // the scene. The names must match the paths given to the UIController below.
    for (const char* name : {"Failed", "Complete", "ObjectivePanel", "Clock", "Counter", "Controls"}) {
        hud["children"].push_back({{"name", name}, {"active", false}});
    }
    json ui = {{"type", "UIController"},      {"timeTxt", "Hud/Time"},          {"enemyCountTxt", "Hud/Count"},
               {"ObjectivesTxt", "Hud/Objective"}, {"LevelFailedPanel", "Hud/Failed"}, {"LevelCompletePanel", "Hud/Complete"},
               {"ObjectivePanel", "Hud/ObjectivePanel"}, {"TimePanel", "Hud/Clock"}, {"EnemyCountObj", "Hud/Counter"},
               {"playerControlsObj", "Hud/Controls"}};
    json objects = {hud,
                    {{"name", "Interface"}, {"components", {ui}}},
                    {{"name", "Levels"},
                     {"children", {{{"name", "L1"}, {"active", false}, {"components", {controller}}, {"children", children}}}}},
                    {{"name", "Game"}, {"components", {{{"type", "GameController"}, {"Levels", {"Levels/L1"}}}}}}};
    return json{{"name", "Level"}, {"settings", {{"navigation", false}}}, {"objects", objects}}.dump();
}

// One at a time: the game controller is the one of the running game.
class SingleListLevel {
  public:
    explicit SingleListLevel(const LevelSetup& setup) : engine_({{2, levelScene(setup)}}, registerGameTypes) {
        // These settings are static and outlive a fixture, so they are reset before each load.
        // Payout checks can then compare against a total that began at 0.
        GameConfiguration::SetBareLevel(1);
        GameConfiguration::setTotalCash(0);
        EXPECT_FALSE(engine_->loadSceneNow(2));
        // The UIController instance comes from the loaded scene, so the OK press has to follow the
        // load.
        engine_->frame(kFrame);
        UIController::instance()->OnOkBtnCick();
    }
    Engine& engine() { return *engine_; }
    GameController& game() { return *GameController::instance(); }
    void killAll() {
        // Enemies are numbered from 0 without gaps, so the first missing name ends the loop. With
        // no enemies, this only advances one frame.
        for (int i = 0;; ++i) {
            GameObject* enemy = engine_->world().find("Levels/L1/Enemy" + std::to_string(i));
            if (enemy == nullptr) {
                break;
            }
            CharacterDamage& damage = *enemy->getComponent<CharacterDamage>();
            // One point more than the remaining health makes a single hit enough, whatever
            // hitPoints defaults to.
            damage.ApplyDamage(damage.hitPoints + 1.0f, {}, {}, nullptr, true, false);
        }
        engine_->frame(kFrame);
    }
    // Reads the object's own active flag, not its parents'. A path that does not exist also gives
    // false.
    bool shown(const char* path) {
        const GameObject* o = engine_->world().findIncludingInactive(path);
        return o != nullptr && o->activeSelf();
    }
    // The path must name an object that find() returns and that has a Text, since neither result
    // is checked.
    std::string text(const char* path) { return engine_->world().find(path)->getComponent<Text>()->text; }

  private:
    test::TestEngine engine_;
};

// Levels a scene gets wrong still end: they say why, and then are won by their other rule or do not start.
TEST(SingleListLevels, BadLevelDataIsNamedAndTheLevelStillEnds) {
    struct Case {
        const char* what;
        LevelSetup setup;
        const char* says;
        bool refused;  // lost at once; else won by killing its enemies
    };
    const Case cases[] = {
        {"simple, no enemies", {0, 0}, "has no enemies to kill; it cannot be won and does not start", true},
        {"unknown type", {7, 2}, "has level type 7, which is none of 0, 1 and 2; it plays as a simple level", false},
        {"destination, no point", {2, 2}, "has no destination point; it is won when its enemies are dead", false},
        {"waves, no wave manager", {1, 0}, "is a wave level without a wave manager; it does not start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built inside the loop body, so each level is destroyed before the next is created.
        SingleListLevel level(c.setup);
        EXPECT_TRUE(level.engine().log().contains(c.says));
        EXPECT_EQ(level.game().lost(), c.refused);
        EXPECT_EQ(level.shown("Hud/Failed"), c.refused);
        // Both refused cases have no enemies, so here this just runs a frame, after which the
        // level must still not be won.
        level.killAll();
        EXPECT_EQ(level.game().won(), !c.refused);
        EXPECT_EQ(level.shown("Hud/Complete"), !c.refused);
    }
}

// A destination level without enemies shows its destination from the start; with enemies, only once the
// last is down, and nothing is paid until the destination is reached.
TEST(SingleListLevels, TheDestinationShowsWhenTheEnemiesAreDown) {
    {
        // The inner block destroys this level before the guarded one is built.
        SingleListLevel empty({2, 0, 0.0f, true});
        EXPECT_TRUE(empty.shown("Levels/L1/Destination"));
        EXPECT_FALSE(empty.game().won());
    }
    SingleListLevel guarded({2, 2, 0.0f, true});
    EXPECT_FALSE(guarded.shown("Levels/L1/Destination"));
    guarded.killAll();
    EXPECT_TRUE(guarded.shown("Levels/L1/Destination"));
    EXPECT_FALSE(guarded.game().won());
    EXPECT_EQ(GameConfiguration::getTotalCash(), 0);
    EXPECT_EQ(guarded.text("Hud/Count"), "0");
}

// 0.6 s left at 0.02 s a step reads 00:01 until a step finds 0.5 s or less, which loses the level; a won
// level's clock stops.
TEST(SingleListLevels, TheClockLosesTheLevelWhenItRunsOut) {
    {
        SingleListLevel timed({0, 1, 0.6f});
        EXPECT_TRUE(timed.shown("Hud/Clock"));
    EXPECT_EQ(timed.text("Hud/Time"), "00:01");
        int frames = 0;
        // 50 steps of 0.02 s make 1 s, well past the 0.6 s allowed, so the loop ends even if the
        // level is never lost.
        while (!timed.game().lost() && frames < 50) {
            if (LevelController::instance()->timeLeft() > LevelController::kTimeOut) {
                EXPECT_EQ(timed.text("Hud/Time"), "00:01") << frames;
            }
            timed.engine().frame(kStep);
            ++frames;
        }
        EXPECT_TRUE(timed.game().lost());
        // Lost by the first step that found 0.5 s or less: the one after the clock reached it.
        EXPECT_LE(LevelController::instance()->timeLeft(), LevelController::kTimeOut);
        // One step is 0.02 s and the extra 0.001 absorbs float rounding, so the clock may
        // overshoot by one step but not two.
        EXPECT_GT(LevelController::instance()->timeLeft(), LevelController::kTimeOut - 0.021f);
        EXPECT_EQ(timed.game().lostTo(), "Time");
        EXPECT_TRUE(timed.shown("Hud/Failed"));
    }

    SingleListLevel won({0, 1, 0.6f});
    won.killAll();
    EXPECT_TRUE(won.game().won());
    // 100 is LevelSetup's default reward; the whole sum is 160, counted from the 0 set by the
    // fixture.
    EXPECT_EQ(GameConfiguration::getTotalCash(), 100 + 10 * 1 + 50);
    const std::string left = won.text("Hud/Time");
    // 20 steps take 0.4 s. A clock still running would fall from 0.6 to about 0.2, below the
    // limit, and lose the level.
    for (int step = 0; step < 20; ++step) {
        won.engine().frame(kStep);
    }
    EXPECT_FALSE(won.game().lost());
    EXPECT_EQ(won.text("Hud/Time"), left);
    // 125 s is 2 * 60 + 5, and both parts are padded to two digits.
    EXPECT_EQ(LevelController::clockText(125.0f), "02:05");
}

// A level with a cut-scene plays it from the objective's OK, then fades to the player's controls.
TEST(SingleListLevels, ACutSceneRunsBeforeThePlayerTakesOver) {
    LevelSetup setup;
    setup.cutScene = true;
    SingleListLevel level(setup);
    // The fixture has already pressed OK, so the cut-scene is on at once.
    EXPECT_TRUE(level.shown("Levels/L1/CutScene"));
    EXPECT_FALSE(level.shown("Hud/Controls"));
    // 240 frames of 1/60 s are 4 s, when the controls must still be hidden. The second loop
    // reaches 8 s, by which time the handover must be complete.
    for (int i = 0; i < 4 * 60; ++i) {
        level.engine().frame(kFrame);
    }
    EXPECT_FALSE(level.shown("Hud/Controls"));
    for (int i = 0; i < 4 * 60; ++i) {
        level.engine().frame(kFrame);
    }
    EXPECT_TRUE(level.shown("Hud/Controls"));
    EXPECT_FALSE(level.shown("Levels/L1/CutScene"));
}

}  // namespace
}  // namespace fl
