// The four environments in both modes: the menu's scene table, each scene's map, its navigation mesh,
// soldiers that walk, and a run to its end; then the endless mode.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoKill.h"
#include "core/GameConfiguration.h"
#include "menus/MainMenuController.h"
#include "mission/EnemyCounter.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One row of the expected table. Mode 0 is the missions and mode 1 versus; scene is the index in
// the build list, and map is the name the wave manager must carry in that scene.
struct Case {
    int environment;
    int mode;
    int scene;
    const char* map;
};

// Environment 1 and 2 swap scenes between the missions and the other modes; each scene is one map.
const Case kCases[] = {
    {0, 0, 2, "Desert Outpost"},   {1, 0, 4, "Harbour District"}, {2, 0, 3, "Mountain Pass"},
    {3, 0, 5, "Frozen Base"},      {0, 1, 2, "Desert Outpost"},   {1, 1, 3, "Mountain Pass"},
    {2, 1, 4, "Harbour District"}, {3, 1, 5, "Frozen Base"},
};

class Environments : public ::testing::TestWithParam<Case> {
  protected:
    bool shown(const std::string& path) {
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Plays at most seconds * 60 frames, so 90 seconds is 5400. The condition is tested before
    // each frame and once more at the end, so a condition that is already true costs no frame, and
    // one met by the last frame still counts. The killer acts after the game's frame, on the state
    // that frame produced.
    template <class Done>
    bool playUntil(Done done, double seconds, AutoKill* autoKill = nullptr) {
        for (int n = 0; n < static_cast<int>(seconds * 60) && !done(); ++n) {
            game->frame(kFrame);
            if (autoKill) {
                autoKill->frame(*game);
            }
        }
        return done();
    }
    test::GameEngine game;
};

TEST_P(Environments, TheMenuLoadsTheMapAndARunReachesItsEnd) {
    const Case c = GetParam();
    GameStat::resetPoints();
    game->store().setInt("SelectMode", c.mode);
    game->store().setString("InfiniteMode", "No");
    ASSERT_FALSE(game->loadSceneNow(1));
    game->frame(kFrame);
    GameConfiguration::SetSelectedEnvironment(c.environment);
    EXPECT_EQ(MainMenuController::missionSceneFor(c.environment, c.mode), c.scene);
    MainMenuController::instance()->LoadScene();
    game->frame(kFrame);
    ASSERT_EQ(game->activeSceneIndex(), c.scene) << game->sceneError().value_or("");
    const NavigationSystem& nav = *game->system<NavigationSystem>();
    ASSERT_NE(nav.mesh(), nullptr) << nav.lastBuild().problem;
    MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->environments().size(), 1u);
    EXPECT_EQ(manager->environments()[0].level_Name, c.map);

    // Loaded again, the mesh comes from the cache.
    ASSERT_FALSE(game->loadSceneNow(c.scene));
    EXPECT_TRUE(nav.lastBuild().fromCache);
    manager = MyNPCWaveManager::instance();

    game.runSeconds(3.5);
    GameObject* enemy = game->world().find("EnemySoldier");
    ASSERT_NE(enemy, nullptr);
    const Vector3 start = enemy->transform().position();
    game.runSeconds(3.0);
    EXPECT_GT((enemy->transform().position() - start).length(), 1.0f) << c.map;

    AutoKill autoKill(0.5);
    if (c.mode == 0) {
        ASSERT_TRUE(playUntil([&] { return shown("Canvas/CompletePanel"); }, 90.0, &autoKill)) << c.map;
        EXPECT_EQ(manager->killsLeft(), 0);
    } else {
        ASSERT_TRUE(playUntil([&] { return shown("Canvas/VersusPanel"); }, 150.0, &autoKill)) << c.map;
        EXPECT_EQ(GameStat::myPoints(), 30);
    }
    GameStat::resetPoints();
}

INSTANTIATE_TEST_SUITE_P(FourMapsTwoModes, Environments, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Builds names such as Env1Versus. Googletest requires these to be
                             // unique and to contain only letters, digits and underscores, so the
                             // map names with their spaces could not be used.
                             return "Env" + std::to_string(info.param.environment) +
                                    (info.param.mode == 0 ? "Missions" : "Versus");
                         });

// The versus Next goes on to the next map, round to the first again, and never to a scene not listed.
TEST(VersusOrder, NextFollowsTheMapsRoundAndEveryOneIsListed) {
    test::GameEngine game;
    game->store().setInt("SelectMode", 1);
    for (const int scene : {2, 3, 4, 5}) {
        ASSERT_FALSE(game->loadSceneNow(scene));
        game->frame(kFrame);
        // The expected scene is worked out before Next is called, because the active scene changes
        // in the frame after it. From scene 5 the order returns to 2.
        const int next = GameStat::nextVersusScene(scene);
        ASSERT_NE(game->buildList().byIndex(next), nullptr) << scene;
        GameStat::instance()->Next();
        game->frame(kFrame);
        EXPECT_EQ(game->activeSceneIndex(), next);
    }
    EXPECT_EQ(GameStat::nextVersusScene(5), 2);
}

// Endless: the mode is kept from the scene's creation although the counter writes "No" when it starts.
class Endless : public ::testing::Test {
  protected:
    // Has to be called for every run: the switch is back to "No" after the first frame, so without
    // writing "Yes" again the next load would be an ordinary mission.
    void startRun() {
        game->store().setString("InfiniteMode", "Yes");
        game->store().setInt("SelectMode", 0);
        ASSERT_FALSE(game->loadSceneNow(2));
        game->frame(kFrame);
        EXPECT_EQ(game->store().getString("InfiniteMode", ""), "No");
    }
    bool shown(const std::string& path) {
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Plays up to 3600 frames, one minute of game time, until the count is reached, then reports
    // the death. The count must match exactly: two kills in the last frame would overshoot and
    // stop here, which keeps the results expected by the callers exact.
    void killAndDie(int kills) {
        AutoKill autoKill(0.5);
        MyNPCWaveManager* manager = MyNPCWaveManager::instance();
        for (int n = 0; n < 60 * 60 && manager->endlessKills() < kills; ++n) {
            game->frame(kFrame);
            autoKill.frame(*game);
        }
        ASSERT_EQ(manager->endlessKills(), kills);
        GameStat::instance()->FailFun("health");  // what the player's death reports
        game->frame(kFrame);
    }
    std::string textOf(const std::string& path) {
        const GameObject* o = game->world().findIncludingInactive(path);
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    test::GameEngine game;
};

TEST_F(Endless, NoWinAtTheKillTargetKillsCountUpAndADeathShowsTheEndlessPanel) {
    startRun();
    MyNPCWaveManager& manager = *MyNPCWaveManager::instance();
    ASSERT_TRUE(manager.endless());
    const int target = manager.killTarget();
    killAndDie(target + 2);
    EXPECT_FALSE(manager.flagCaptured());
    EXPECT_FALSE(GameStat::instance()->isGameComplete());
    EXPECT_EQ(EnemyCounter::instance()->remainingEnemies(), target + 2);
    EXPECT_EQ(textOf("Canvas/GamePlay/Remaining"), std::to_string(target + 2));
    EXPECT_EQ(textOf("Canvas/GamePlay/RemainingLabel"), "Kills") << "the count says what it counts";
    EXPECT_TRUE(shown("Canvas/EndlessFailPanel"));
    EXPECT_FALSE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(manager.clockRunning());
}

// First result, a better one, a worse one: the bests follow, and a worse run leaves the texts alone.
TEST_F(Endless, TheBestsAreRecordedFirstBetterAndWorse) {
    struct Step {
        int kills;
        int storedAfter;
        const char* previousText;
        const char* currentText;
    };
    // The texts are the best before the run and the run's own, also after a run below the best.
    const Step steps[] = {{3, 3, "0", "3"}, {5, 5, "3", "5"}, {2, 5, "5", "2"}};
    for (const Step& step : steps) {
        startRun();
        killAndDie(step.kills);
        ASSERT_TRUE(shown("Canvas/EndlessFailPanel"));
        EXPECT_EQ(game->store().getInt("PreviousEnemyKills", -1), step.storedAfter) << step.kills;
        EXPECT_EQ(game->store().getInt("Once", 0), 1);
        EXPECT_EQ(textOf("Canvas/EndlessFailPanel/PreviousKills"), step.previousText) << step.kills;
        EXPECT_EQ(textOf("Canvas/EndlessFailPanel/CurrentKills"), step.currentText) << step.kills;
        EXPECT_TRUE(
            game->log().contains("Infinite Mode Level Total Enemies Killed: " + std::to_string(step.kills)));
    }
}

}  // namespace
}  // namespace fl
