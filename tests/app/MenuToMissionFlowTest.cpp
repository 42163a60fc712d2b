// One player's way from a fresh install: the menus into the first mission, a win, the next mission, a
// failure, and home again — every step a button press.
#include <gtest/gtest.h>

#include "app/AutoKill.h"
#include "core/GameConfiguration.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/ui/Button.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"
#include "support/Press.h"

namespace fl {
namespace {

// The fixed step passed to each frame, so the run does not depend on how fast the machine is.
constexpr float kFrame = 1.0f / 60.0f;
const std::string kLevels = "Canvas/LevelSelectionPanel";

class MenuToMission : public ::testing::Test {
  protected:
    int cash() { return game->store().getInt("Cash", 0); }
    // False both when the object does not exist and when it, or a parent of it, is switched off.
    bool shown(const std::string& path) {
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Plays frames until `done` holds or `seconds` have passed, soldiers falling every two seconds.
    template <class Done>
    bool playUntil(Done done, double seconds, AutoKill* autoKill = nullptr) {
        // Seconds here are game time at 60 frames each: 10 seconds is at most 600 frames. `done`
        // is asked before each frame, so a condition that already holds costs none.
        for (int n = 0; n < static_cast<int>(seconds * 60) && !done(); ++n) {
            game->frame(kFrame);
            if (autoKill) {
                autoKill->frame(*game);
            }
        }
        // Asked once more, so a condition met on the very last frame still counts.
        return done();
    }
    // A failed ASSERT in here leaves only this helper; the test itself goes on to its next line.
    void chooseLevel(int level) {
        ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/StartButton"));
        ASSERT_TRUE(test::press(game, "Canvas/ModePanel/Missions"));
        game->frame(kFrame);
        ASSERT_TRUE(test::press(game, kLevels + "/MissionMaps/Env0"));
        ASSERT_TRUE(test::press(game, kLevels + "/Levels/Level" + std::to_string(level)));
        ASSERT_TRUE(test::press(game, kLevels + "/NextButton"));
        game->frame(kFrame);  // the shop starts
        ASSERT_TRUE(test::press(game, "Canvas/ItemSelectionPanel/Weapon/SelectButton"));
        game->frame(kFrame);  // the grenades and medkits start
        ASSERT_TRUE(test::press(game, "Canvas/GunMedicSelectionPanel/NextButton"));
    }
    bool inMission() {
        // The manager is checked as well as the scene because callers use the instance straight
        // afterwards.
        return game->activeSceneName() == "GamePlay" && MyNPCWaveManager::instance() != nullptr;
    }

    test::GameEngine game;
};

TEST_F(MenuToMission, WinMoveOnFailAndComeHome) {
    ASSERT_FALSE(game->loadSceneNow(0));
    ASSERT_TRUE(playUntil([&] { return game->activeSceneName() == "MainMenu"; }, 10.0));
    game->frame(kFrame);

    chooseLevel(0);
    ASSERT_TRUE(playUntil([&] { return inMission(); }, 5.0));
    game->frame(kFrame);
    EXPECT_EQ(MyNPCWaveManager::instance()->current_Level_Number, 0);

    AutoKill autoKill(2.0);
    ASSERT_TRUE(playUntil([&] { return MyNPCWaveManager::instance()->isFlagCaptured; }, 120.0, &autoKill));
    // Read as soon as the flag is captured, before the complete panel shows, so the level reward
    // can be measured on its own.
    const int afterWin = cash();
    EXPECT_GT(afterWin, 1000);
    ASSERT_TRUE(playUntil([&] { return shown("Canvas/CompletePanel"); }, 10.0));
    game->frame(kFrame);
    EXPECT_EQ(cash(), afterWin + 500);  // the level reward; the level coins are not paid again
    // Levels count from 0: winning level 0 moves the selection on to level 1.
    EXPECT_EQ(GameConfiguration::GetSelectedLevel(0), 1);
    EXPECT_EQ(GameConfiguration::GetCompleteLevel(0), 2);
    const int afterComplete = cash();

    // The next mission uses the same scene name, so `inMission` alone would be true at once with
    // the old manager. The handle turns false when that one is destroyed, which proves the scene
    // was really replaced.
    const Handle<MyNPCWaveManager> first(MyNPCWaveManager::instance());
    ASSERT_TRUE(test::press(game, "Canvas/CompletePanel/NextButton"));
    ASSERT_TRUE(
        playUntil([&] { return !first && inMission() && MyNPCWaveManager::instance()->hasStarted(); }, 5.0));
    // Valid only while this mission's scene lives; it is not used after Home is pressed.
    MyNPCWaveManager& second = *MyNPCWaveManager::instance();
    EXPECT_EQ(second.current_Level_Number, 1);
    EXPECT_EQ(second.killTarget(), 6);
    AutoKill twoKills(2.0);
    // The count runs down from the target of 6, so 4 left means two kills.
    ASSERT_TRUE(playUntil([&] { return second.totalEnemies_To_Be_Killed == 4; }, 60.0, &twoKills));

    GameStat::instance()->FailFun("health");  // what the player's death reports
    // No frame is played in between: the panel has to be up when `FailFun` returns.
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    const int kills = 2;
    // Two kills at 200 each add 400 to what the first mission left.
    EXPECT_EQ(cash(), afterComplete + kills * 200);  // the kills, never the seconds left
    EXPECT_EQ(game->time().timeScale(), 0.0f);

    ASSERT_TRUE(test::press(game, "Canvas/FailPanel/HomeButton"));
    ASSERT_TRUE(playUntil([&] { return game->activeSceneName() == "MainMenu"; }, 5.0));
    game->frame(kFrame);
    // The steps are repeated here because `chooseLevel` would go on to the shop, while this part
    // stops at the level list to try the locks.
    ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(test::press(game, "Canvas/ModePanel/Missions"));
    game->frame(kFrame);
    ASSERT_TRUE(test::press(game, kLevels + "/MissionMaps/Env0"));
    EXPECT_TRUE(test::press(game, kLevels + "/Levels/Level1"));   // open now
    EXPECT_FALSE(test::press(game, kLevels + "/Levels/Level2"));  // still locked
    // The refused press on Level2 has left the selection on level 1.
    EXPECT_EQ(GameConfiguration::GetSelectedLevel(0), 1);
}

}  // namespace
}  // namespace fl
