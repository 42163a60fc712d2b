/*
 * Checks the mission's outcome controller by loading a small JSON scene over a prepared store,
 * calling its methods or pressing its buttons, and reading back panels, texts, coins, time scale,
 * log lines and scene loads. Mission sets up the store and the static score before the load and
 * then runs one frame, because the controller takes its settings while starting. Outcomes unfold
 * over frames, so tests step just short of a delay and then just past it. Scene 7 adds a wave
 * manager for the tests that need kill targets, a clock or the number of levels.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SceneFields.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The versus score as the kills of a match would leave it.
void scorePoints(int mine, int theirs) {
    // The score is static and adds up across calls, so it is cleared first to give exactly the
    // requested result.
    GameStat::resetPoints();
    for (int i = 0; i < mine; ++i) {
        GameStat::addMyPoint();
    }
    for (int i = 0; i < theirs; ++i) {
        GameStat::addOpponentPoint();
    }
}

// A mission scene with the outcome controller, its panels and the buttons bound to it by name. Panels start
// hidden, as the scene authors them.
const char* kMissionScene = R"({
  "name": "Mission",
  "objects": [
    { "name": "GameStat", "components": [
        { "type": "EnemyCounter", "LevelEnemies": [5, 8, 12] },
        { "type": "GameStat",
          "RewardOfLevels": [100, 200, 300],
          "objectiveMsg": ["Kill every enemy", "Win the match"],
          "objectiveText": "Canvas/Objective",
          "LoadingPanel": "Canvas/LoadingPanel", "loadingScreen": "Canvas/LoadingScreen",
          "killsPanel": "Canvas/KillsPanel", "timerIcon": "Canvas/TimerIcon", "scorePanel": "Canvas/ScorePanel",
          "PausePanel": "Canvas/PausePanel", "FailPanel": "Canvas/FailPanel",
          "FailPanelInifiniteMode": "Canvas/FailPanelInfinite", "CompletePanel": "Canvas/CompletePanel",
          "StatsPanel": "Canvas/StatsPanel", "RateUsPanel": "Canvas/RateUsPanel",
          "RewardText": "Canvas/CompletePanel/Reward", "KillReward": "Canvas/CompletePanel/KillReward",
          "moreCoinsImage": "Canvas/CompletePanel/MoreCoins", "moreCoinsText": "Canvas/CompletePanel/MoreCoins/Text",
          "VictoryPanel": "Canvas/VictoryPanel", "VictoryDefeatText": "Canvas/VictoryPanel/Statement",
          "playerScore": "Canvas/VictoryPanel/PlayerScore", "oponentScore": "Canvas/VictoryPanel/OponentScore",
          "talentsBar": "Canvas/TalentsBar",
          "health": "Canvas/TalentsBar/Health/Text", "healthObject": "Canvas/TalentsBar/Health",
          "moreBullets": "Canvas/TalentsBar/Bullets/Text", "moreBulletsObject": "Canvas/TalentsBar/Bullets",
          "rapidFire": "Canvas/TalentsBar/Fire/Text", "rapidFireObject": "Canvas/TalentsBar/Fire",
          "rapidReload": "Canvas/TalentsBar/Reload/Text", "rapidReloadObject": "Canvas/TalentsBar/Reload",
          "moreCoins": "Canvas/TalentsBar/Coins/Text", "moreCoinsObject": "Canvas/TalentsBar/Coins",
          "headShotImage": "Canvas/HeadShot", "weaponSelectionPanel": "Canvas/WeaponSelection",
          "giftBoxes": ["Gifts/Box1", "Gifts/Box2"], "fireBtns": ["Canvas/Fire1", "Canvas/Fire2"] } ] },
    { "name": "Gifts", "children": [
        { "name": "Box1", "active": false }, { "name": "Box2", "active": false } ] },
    { "name": "Canvas", "children": [
        { "name": "Objective", "components": [ { "type": "Text" } ] },
        { "name": "LoadingPanel" },
        { "name": "LoadingScreen", "active": false },
        { "name": "KillsPanel", "active": false },
        { "name": "TimerIcon", "active": false },
        { "name": "ScorePanel", "active": false },
        { "name": "Fire1" }, { "name": "Fire2" },
        { "name": "HeadShot" },
        { "name": "WeaponSelection" },
        { "name": "PauseButton", "components": [ { "type": "Button", "onClick": [
            { "target": "GameStat", "component": "GameStat", "method": "PauseFun" } ] } ] },
        { "name": "PausePanel", "active": false, "children": [
            { "name": "ResumeButton", "components": [ { "type": "Button", "onClick": [
                { "target": "GameStat", "component": "GameStat", "method": "ResumeFun" } ] } ] } ] },
        { "name": "CompletePanel", "active": false, "children": [
            { "name": "Reward", "components": [ { "type": "Text" } ] },
            { "name": "KillReward", "components": [ { "type": "Text" } ] },
            { "name": "MoreCoins", "active": false, "children": [
                { "name": "Text", "components": [ { "type": "Text" } ] } ] },
            { "name": "NextButton", "components": [ { "type": "Button", "onClick": [
                { "target": "GameStat", "component": "GameStat", "method": "Next" } ] } ] } ] },
        { "name": "FailPanel", "active": false, "children": [
            { "name": "RestartButton", "components": [ { "type": "Button", "onClick": [
                { "target": "GameStat", "component": "GameStat", "method": "Restart" } ] } ] },
            { "name": "HomeButton", "components": [ { "type": "Button", "onClick": [
                { "target": "GameStat", "component": "GameStat", "method": "Home" } ] } ] } ] },
        { "name": "FailPanelInfinite", "active": false },
        { "name": "StatsPanel", "active": false },
        { "name": "RateUsPanel", "active": false },
        { "name": "VictoryPanel", "active": false, "children": [
            { "name": "Statement", "components": [ { "type": "Text" } ] },
            { "name": "PlayerScore", "components": [ { "type": "Text" } ] },
            { "name": "OponentScore", "components": [ { "type": "Text" } ] },
            { "name": "ContinueButton", "components": [ { "type": "Button", "onClick": [
                { "target": "GameStat", "component": "GameStat", "method": "NextButtonClicked" } ] } ] } ] },
        { "name": "TalentsBar", "active": false, "children": [
            { "name": "Health", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
            { "name": "Bullets", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
            { "name": "Fire", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
            { "name": "Reload", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
            { "name": "Coins", "active": false, "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] }
        ] }
    ] }
  ]
})";

// An empty place to go home to; the tests look at its index in the list of loads, not at its
// contents.
const char* kMenuScene = R"({ "name": "Menu", "objects": [ { "name": "Menu" } ] })";

// A wave manager with one spawn point and no soldier templates: kills are set by hand. Kill targets 3, 4, 5;
// the clock stands at 1:30 until it is started.
const char* kWaveManager = R"(
    { "name": "WaveManager", "components": [ { "type": "MyNPCWaveManager", "min": 1.0, "sec": 30.0,
        "env_Enem_Player_SP_Array": [ { "level_Name": "Yard", "total_Levels": 3, "enemies_PerLevel_AtStart": 0,
            "enemies_ToBe_Killed_PerLevel": [3, 4, 5], "spawnPoints_Parent": "SpawnPoints" } ] } ] },
    { "name": "SpawnPoints", "children": [ { "name": "P0", "components": [ { "type": "NPCSpawnPoint" } ] } ] },)";

// Placed after the versus chain of 2 to 5 and the unchained scene 6, so that adding the manager
// does not change what those scenes test.
constexpr int kWaveManagerScene = 7;

// The main menu at 1, mission scenes at 2 to 6 (2 to 5 are the versus chain), and at 7 a mission scene
// with a wave manager.
std::map<int, std::string> scenes() {
    std::map<int, std::string> all = {{1, kMenuScene}};
    for (int i = 2; i <= 6; ++i) {
        all[i] = kMissionScene;
    }
    // The manager is spliced in as text just behind the opening bracket of the root's object list.
    // The first match is the right one because nested lists use the key "children", and the
    // fragment ends with a comma so the JSON stays valid.
    std::string withManager = kMissionScene;
    const std::string marker = "\"objects\": [";
    withManager.insert(withManager.find(marker) + marker.size(), kWaveManager);
    all[kWaveManagerScene] = withManager;
    return all;
}

// The defaults describe a new player's first mission: environment 0, level 0, one open level.
// Levels and environments count from 0 here, while the analytics names count from 1.
struct MissionSetup {
    int mode = 0;
    std::string infiniteMode = "No";
    int env = 0;
    int level = 0;      // selected level of the environment
    int openCount = 1;  // open level count of the environment
    int bareLevel = 0;  // bare "Level_Num"
    int scene = 2;
};

// A mission scene loaded over a store prepared as the menus would leave it.
class Mission {
  public:
    // The order matters. Static score and menu flag outlive an engine and are cleared first; the
    // store is filled before the load, since the controller reads it as it starts; the listener is
    // added before the load, so loads_ begins with the scene asked for. The listener captures
    // this, so a Mission must stay where it was built.
    explicit Mission(const MissionSetup& s = {}) : game_(scenes(), registerGameTypes) {
        GameStat::resetPoints();
        GameStat::clearLevelSelectionOnReturn();
        PreferenceStore& store = game_->store();
        store.setInt("SelectMode", s.mode);
        store.setString("InfiniteMode", s.infiniteMode);
        store.setInt("SelectedEnvironment", s.env);
        store.setInt(std::to_string(s.env) + "Level_Num", s.level);
        store.setInt(std::to_string(s.env) + "Complete_Level", s.openCount);
        store.setInt("Level_Num", s.bareLevel);
        game_->onSceneChanged([this](const SceneEntry& e) { loads_.push_back(e.index); });
        EXPECT_FALSE(game_->loadSceneNow(s.scene));
        frame();
    }

    Engine& engine() { return *game_; }
    // Fetched at each call because a scene load brings a new controller; a reference kept across
    // Restart or Next would belong to the old scene.
    GameStat& stat() { return *GameStat::instance(); }
    PreferenceStore& store() { return game_->store(); }
    Log& log() { return game_->log(); }
    const std::vector<int>& loads() const { return loads_; }
    float timeScale() { return game_->time().timeScale(); }

    GameObject& object(const std::string& path) {
        GameObject* o = game_->world().findIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Counts the parents too: an active object under a hidden panel is not shown, so tests may
    // have to activate the panel before looking at its children.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    bool press(const std::string& path) { return object(path).getComponent<Button>()->press(); }

    void frame() { game_->frame(kFrame); }
    void run(double seconds) { game_.runSeconds(seconds); }

  private:
    test::TestEngine game_;
    std::vector<int> loads_;
};

TEST(GameStatSetUp, PreparesTheInterfaceForTheGameMode) {
    const struct {
        int mode;
        bool loadingPanel;
        const char* objective;
        bool killsAndTimer;
        bool score;
    } cases[] = {
        {0, false, "Kill every enemy", true, false},
        {1, true, "Win the match", false, true},
    };
    // Level 1 is used in both modes, so the reward text must be the table's second entry, 200. The
    // loading panel is active in the scene, which means that mission mode has to close it; the
    // gift boxes are inactive there and have to be opened.
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = c.mode;
        s.level = 1;
        Mission m(s);
        EXPECT_EQ(m.shown("Canvas/LoadingPanel"), c.loadingPanel) << c.mode;
        EXPECT_EQ(m.text("Canvas/Objective"), c.objective) << c.mode;
        EXPECT_EQ(m.shown("Canvas/KillsPanel"), c.killsAndTimer) << c.mode;
        EXPECT_EQ(m.shown("Canvas/TimerIcon"), c.killsAndTimer) << c.mode;
        EXPECT_EQ(m.shown("Canvas/ScorePanel"), c.score) << c.mode;
        EXPECT_TRUE(m.shown("Gifts/Box1") && m.shown("Gifts/Box2")) << c.mode;
        EXPECT_EQ(m.text("Canvas/CompletePanel/Reward"), "200") << c.mode;
        EXPECT_TRUE(m.stat().flagRotating());
    }
}

TEST(GameStatSetUp, StartRestoresTheTimeScaleAndClearsTheMenuFlag) {
    Mission m;
    m.stat().FailFun("health");
    ASSERT_EQ(m.timeScale(), 0.0f);
    ASSERT_TRUE(m.press("Canvas/FailPanel/RestartButton"));
    // Set after the press because the restart button clears this flag itself. Set here, it can
    // only have been cleared by the new controller's start.
    GameStat::openLevelSelectionOnReturn();
    m.frame();  // the reload at the end of the frame
    m.frame();  // the new controller's start
    EXPECT_FALSE(GameStat::opensLevelSelectionOnReturn());
    EXPECT_EQ(m.timeScale(), 1.0f);
    EXPECT_FALSE(m.stat().isGameOver());
    EXPECT_FALSE(m.shown("Canvas/FailPanel"));
}

// The reward is the played level's: the environment's selected level, whatever the bare "Level_Num" of the
// single-list flow holds, kept inside the table.
TEST(GameStatSetUp, LevelRewardIsThePlayedLevelsAndStaysInsideTheTable) {
    const struct {
        int level;
        int bareLevel;
        const char* reward;
    } cases[] = {{0, 0, "100"}, {1, 0, "200"}, {2, 0, "300"}, {0, 2, "100"}, {7, 0, "300"}, {-3, 1, "100"}};
    // Level 7 is limited to the last entry, 300, and level -3 to the first, 100. In the fourth
    // case the bare key says 2 but the environment's level is 0, so 100 is right.
    for (const auto& c : cases) {
        MissionSetup s;
        s.level = c.level;
        s.bareLevel = c.bareLevel;
        s.openCount = 10;
        Mission m(s);
        EXPECT_EQ(m.text("Canvas/CompletePanel/Reward"), c.reward) << c.level;
        // The difference is taken around the call, so the check covers just what the win pays and
        // ties it to the amount shown in the text.
        const int cash = m.store().getInt("Cash", 0);
        m.stat().CompleteFun();
        EXPECT_EQ(m.store().getInt("Cash", 0) - cash, std::stoi(c.reward)) << c.level;
    }
    Mission m;
    // Replaces the table on the live component. With no entries there is nothing to limit the
    // index to, so the reward must be 0 and a win pays nothing.
    test::loadFields(m.stat(), {{"RewardOfLevels", nlohmann::json::array()}});
    EXPECT_EQ(m.stat().levelReward(0), 0);
    m.stat().CompleteFun();
    EXPECT_EQ(m.store().getInt("Cash", 0), 0);
}

TEST(GameStatWin, OpensAndSelectsTheNextLevelAndAsksForARatingOnEvenLevels) {
    const struct {
        int level;
        int open;
        int rated;
        int openAfter;
        int selectedAfter;
        const char* event;
        bool rateUs;
        int reward;
        const char* kills;
    } cases[] = {
        {4, 5, 0, 6, 5, "Episode-1-level-5-complete", true, 300, "12"},
        {1, 5, 0, 5, 2, "Episode-1-level-2-complete", false, 200, "8"},
        {0, 1, 0, 2, 1, "Episode-1-level-1-complete", true, 100, "5"},
        {2, 5, 0, 5, 3, "Episode-1-level-3-complete", true, 300, "12"},
        {3, 4, 0, 5, 4, "Episode-1-level-4-complete", false, 300, "12"},
        {4, 5, 1, 6, 5, "Episode-1-level-5-complete", false, 300, "12"},
        {0, 1, 1, 2, 1, "Episode-1-level-1-complete", false, 100, "5"},
    };
    // A win selects level + 1 and opens one more level only when the newest open one was played:
    // level 4 of 5 open gives 6, level 1 of 5 leaves 5. The rating panel needs an even zero-based
    // level and rated at 0. Reward and kill count stop at their last entries, so level 4 still
    // shows 300 and 12.
    for (const auto& c : cases) {
        MissionSetup s;
        s.level = c.level;
        s.openCount = c.open;
        // A bare level that differs from most of the rows, so using the wrong key would show up in
        // the reward and the kill count.
        s.bareLevel = 1;
        Mission m(s);
        m.store().setInt("rated", c.rated);
        m.stat().CompleteFun();
        EXPECT_EQ(m.store().getInt("0Complete_Level", -1), c.openAfter) << c.level;
        EXPECT_EQ(m.store().getInt("0Level_Num", -1), c.selectedAfter) << c.level;
        EXPECT_TRUE(m.log().contains(std::string("Analytics event: ") + c.event)) << c.level;
        EXPECT_EQ(m.shown("Canvas/RateUsPanel"), c.rateUs) << c.level;
        EXPECT_EQ(m.store().getInt("Cash", 0), c.reward) << c.level;
        EXPECT_EQ(m.text("Canvas/CompletePanel/KillReward"), c.kills) << c.level;
        EXPECT_TRUE(m.log().contains("Advert: hide banner"));
        EXPECT_FALSE(m.stat().flagRotating());
    }
}

// With the mission's levels known, a win below the last selects the next one.
TEST(GameStatWin, AWinBelowTheLastLevelSelectsTheNextOne) {
    const struct {
        int level;
        int selectedAfter;
    } cases[] = {{0, 1}, {1, 2}};
    for (const auto& c : cases) {
        MissionSetup s;
        // The manager in this scene reports three levels, so the limit at the last level is in
        // force here, unlike in scene 2, which has no manager. Levels 0 and 1 lie below it and
        // must move on as usual.
        s.scene = kWaveManagerScene;
        s.level = c.level;
        s.openCount = 3;
        Mission m(s);
        m.stat().CompleteFun();
        EXPECT_EQ(m.store().getInt("0Level_Num", -1), c.selectedAfter) << c.level;
        EXPECT_TRUE(m.log().contains("Episode-1-level-" + std::to_string(c.level + 1) + "-complete"))
            << c.level;
    }
}

TEST(GameStatWin, ShowsTheCompletePanelNextFrameAndTheStatsASecondOfRealTimeLater) {
    Mission m;
    // Sets off two steps: the complete panel opens on the next frame, and the statistics follow a
    // second later. The runs of 0.9 and 0.2 seconds put one check on either side of that second.
    m.stat().CompleteFun();
    EXPECT_FALSE(m.shown("Canvas/CompletePanel"));
    m.frame();
    EXPECT_TRUE(m.shown("Canvas/CompletePanel"));
    EXPECT_FALSE(m.shown("Canvas/StatsPanel"));
    m.engine().time().setTimeScale(0.0f);  // real-time wait: not held up by a stopped game
    m.run(0.9);
    EXPECT_FALSE(m.shown("Canvas/StatsPanel"));
    m.run(0.2);
    EXPECT_TRUE(m.shown("Canvas/StatsPanel"));
}

TEST(GameStatWin, VersusSelectsTheNextEnvironment) {
    const struct {
        int env;
        int nextEnv;
        const char* event;
    } cases[] = {
        {3, 0, "Multiplayer_Episode-4-complete"},
        {1, 2, "Multiplayer_Episode-2-complete"},
        {0, 1, "Multiplayer_Episode-1-complete"},
    };
    // The next environment goes round after the fourth, so 3 leads to 0. The event names the
    // environment from 1 and carries no level, which the search for "-level-" confirms.
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = 1;
        s.env = c.env;
        Mission m(s);
        m.stat().CompleteFun();
        EXPECT_EQ(m.store().getInt("SelectedEnvironment", -1), c.nextEnv) << c.env;
        EXPECT_TRUE(m.log().contains(std::string("Analytics event: ") + c.event)) << c.env;
        EXPECT_FALSE(m.log().contains("-level-")) << c.env;
    }
}

TEST(GameStatWin, CoinTalentShowsItsPercentageTenSecondsAfterTheCompletePanel) {
    const struct {
        int owned;
        int level;
        bool shown;
        const char* text;
    } cases[] = {
        {1, 3, true, "+45%"}, {1, 1, true, "+15%"}, {1, 4, true, "+60%"},
        {1, 0, true, "+0%"},  {0, 3, false, ""},
    };
    // The bonus is 15 percent per talent level, so level 3 reads "+45%" and an owned talent at
    // level 0 still shows "+0%". If it is not owned, the picture stays hidden and its text
    // untouched.
    for (const auto& c : cases) {
        Mission m;
        m.store().setInt("ItemUnlocked_1", c.owned);
        m.store().setInt("ItemUnlocked_1_LvlNumber_", c.level);
        m.stat().CompleteFun();
        // The complete panel opens in this frame and the ten seconds count from there: at 9.9
        // nothing may show, at 10.1 the bonus must.
        m.frame();
        ASSERT_TRUE(m.shown("Canvas/CompletePanel"));
        m.run(9.9);
        EXPECT_FALSE(m.shown("Canvas/CompletePanel/MoreCoins")) << c.level;
        m.run(0.2);
        EXPECT_EQ(m.shown("Canvas/CompletePanel/MoreCoins"), c.shown) << c.level;
        EXPECT_EQ(m.text("Canvas/CompletePanel/MoreCoins/Text"), c.text) << c.level;
    }
}

TEST(GameStatLoss, ShowsThePanelOfTheRunAndReportsTheFailure) {
    const struct {
        int mode;
        const char* infinite;
        const char* type;
        int env;
        int level;
        std::string panel;  // empty: none
        const char* line;   // nullptr: nothing reported
    } cases[] = {
        {0, "No", "health", 0, 2, "Canvas/FailPanel", "Analytics event: Episode-1-level-3-Failed-health"},
        {1, "No", "Time", 1, 0, "Canvas/FailPanel", "Analytics event: Multiplayer_Episode-2-Failed-Time"},
        {0, "Yes", "health", 0, 0, "Canvas/FailPanelInfinite", "Infinite Mode Level Fail!!!"},
        // A key never written is a mission: the player is not left without a panel.
        {0, "", "health", 0, 0, "Canvas/FailPanel", "Analytics event: Episode-1-level-1-Failed-health"},
    };
    // Both numbers in the event count from 1, so level 2 is reported as level 3 and environment 1
    // as episode 2. An endless run opens its own panel and writes its own line in place of the
    // event.
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = c.mode;
        s.infiniteMode = c.infinite;
        s.env = c.env;
        s.level = c.level;
        Mission m(s);
        m.stat().FailFun(c.type);
        EXPECT_EQ(m.stat().failCause(), c.type);
        EXPECT_EQ(m.timeScale(), 0.0f) << c.type;
        EXPECT_TRUE(m.log().contains("Sound: Failed"));
        EXPECT_EQ(m.shown("Canvas/FailPanel"), c.panel == "Canvas/FailPanel") << c.infinite;
        EXPECT_EQ(m.shown("Canvas/FailPanelInfinite"), c.panel == "Canvas/FailPanelInfinite");
        if (c.line != nullptr) {
            // Counted instead of merely searched for, so a failure reported twice is caught as
            // well.
            EXPECT_EQ(m.log().count(c.line), 1u) << c.line;
        } else {
            EXPECT_FALSE(m.log().contains("Failed-"));
        }
        EXPECT_FALSE(m.stat().flagRotating());
    }
}

TEST(GameStatLoss, StatsPanelFollowsOneSecondOfRealTimeWhileTheGameIsStopped) {
    Mission m;
    m.stat().FailFun("health");
    // FailFun has already set the time scale to 0, so a wait measured in game time would not end
    // and the panel would stay hidden.
    m.run(0.9);
    EXPECT_FALSE(m.shown("Canvas/StatsPanel"));
    m.run(0.2);
    EXPECT_TRUE(m.shown("Canvas/StatsPanel"));
}

TEST(GameStatLoss, SoundSwitchOffPlaysNothing) {
    MissionSetup s;
    Mission m(s);
    // Switched off after the scene has started, so the setting has to be read when a sound is due
    // and not just at the start.
    m.store().setInt("isSoundON", 0);
    m.stat().FailFun("health");
    m.stat().CompleteFun();
    EXPECT_FALSE(m.log().contains("Sound: Failed"));
    EXPECT_FALSE(m.log().contains("Sound: LevelCOmplete"));
}

// A mission won in mode 0 stays won; the versus mode keeps its own rule.
TEST(GameStatLoss, AfterAWinAMissionCannotBeLost) {
    const struct {
        int mode;
        bool fails;
    } cases[] = {{0, false}, {1, true}};
    // Mission mode has to ignore the whole call: no panel, no stopped time, no event, and the
    // cause left empty. Versus mode accepts it even after missionWon.
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = c.mode;
        Mission m(s);
        m.stat().missionWon();
        m.stat().FailFun("health");
        EXPECT_EQ(m.shown("Canvas/FailPanel"), c.fails) << c.mode;
        EXPECT_EQ(m.timeScale(), c.fails ? 0.0f : 1.0f) << c.mode;
        EXPECT_EQ(m.log().contains("-Failed-health"), c.fails) << c.mode;
        EXPECT_EQ(m.stat().failCause().empty(), !c.fails) << c.mode;
    }
}

TEST(GameStatOutcome, WonOrLostEachEndTheMissionAndANewStartClearsBoth) {
    const struct {
        void (GameStat::*decide)();
        bool complete;
        bool over;
    } cases[] = {{&GameStat::missionWon, true, false}, {&GameStat::missionLost, false, true}};
    for (const auto& c : cases) {
        Mission m;
        ASSERT_FALSE(m.stat().missionOver());
        (m.stat().*c.decide)();
        EXPECT_EQ(m.stat().isGameComplete(), c.complete);
        EXPECT_EQ(m.stat().isGameOver(), c.over);
        EXPECT_TRUE(m.stat().missionOver());
        // Called directly instead of reloading, so the same controller must clear its won and lost
        // state itself and not get a clean one by being created again.
        m.stat().onStarted();
        EXPECT_FALSE(m.stat().missionOver());
    }
}

TEST(GameStatVersus, ResultShowsTheStatementAndBothScores) {
    MissionSetup s;
    s.mode = 1;
    Mission m(s);
    // Scored after the Mission is built, because its constructor sets the points back to 0.
    scorePoints(30, 10);
    m.stat().MultiplayerVictory("Victory");
    EXPECT_EQ(m.timeScale(), 0.0f);
    EXPECT_TRUE(m.shown("Canvas/VictoryPanel"));
    EXPECT_EQ(m.text("Canvas/VictoryPanel/Statement"), "Victory");
    EXPECT_EQ(m.text("Canvas/VictoryPanel/PlayerScore"), "30");
    EXPECT_EQ(m.text("Canvas/VictoryPanel/OponentScore"), "10");
}

TEST(GameStatVersus, ContinueWinsOnlyWithMoreKills) {
    const struct {
        int mine;
        int theirs;
        bool won;
    } cases[] = {{15, 15, false}, {30, 10, true}, {10, 30, false}, {1, 0, true}};
    // The statement is just the text on display; Continue decides by the points. A draw such as
    // 15:15 goes the way of a defeat, while 1:0 is enough to win.
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = 1;
        Mission m(s);
        scorePoints(c.mine, c.theirs);
        m.stat().MultiplayerVictory(c.won ? "Victory" : "Defeat");
        ASSERT_TRUE(m.press("Canvas/VictoryPanel/ContinueButton"));
        EXPECT_FALSE(m.shown("Canvas/VictoryPanel"));
        // The frame is for the win, whose complete panel opens one frame after the press. A win
        // has to leave time running, a defeat has to leave it stopped.
        m.frame();
        EXPECT_EQ(m.shown("Canvas/CompletePanel"), c.won) << c.mine << ":" << c.theirs;
        EXPECT_EQ(m.shown("Canvas/FailPanel"), !c.won) << c.mine << ":" << c.theirs;
        EXPECT_EQ(m.timeScale(), c.won ? 1.0f : 0.0f);
        EXPECT_EQ(m.log().contains("Multiplayer_Episode-1-complete"), c.won);
        EXPECT_EQ(m.log().contains("Multiplayer_Episode-1-Failed-Greater Number of Enemies Kill"), !c.won);
    }
}

// A match lost on time opens the fail panel under the result; its continue button must not report it twice.
TEST(GameStatVersus, TimeOutDefeatThenContinueReportsOneFailure) {
    MissionSetup s;
    s.mode = 1;
    Mission m(s);
    scorePoints(4, 9);
    m.stat().MultiplayerVictory("Defeat");
    // The failure is reported now, but its panel is held back while the result is on screen.
    // Running 1.5 seconds goes past the usual one-second delay, so the statistics panel must be
    // held back too.
    m.stat().FailFun("Time");
    m.run(1.5);
    EXPECT_FALSE(m.shown("Canvas/FailPanel")) << "the result is shown alone";
    EXPECT_FALSE(m.shown("Canvas/StatsPanel"));
    ASSERT_TRUE(m.press("Canvas/VictoryPanel/ContinueButton"));
    // The search text stops before the cause, so a second report from Continue would be counted
    // even though it gives another reason.
    EXPECT_EQ(m.log().count("Analytics event: Multiplayer_Episode-1-Failed-"), 1u);
    EXPECT_TRUE(m.shown("Canvas/FailPanel"));
    EXPECT_EQ(m.timeScale(), 0.0f);
}

// Level coins are paid once per mission, whichever path ends it.
TEST(GameStatCoins, AWonMissionPaysItsLevelCoinsOnceAndTheCoinTalentOnTop) {
    MissionSetup s;
    s.scene = kWaveManagerScene;
    Mission m(s);
    m.store().setInt("ItemUnlocked_1", 1);
    m.store().setInt("ItemUnlocked_1_LvlNumber_", 3);
    MyNPCWaveManager& manager = *MyNPCWaveManager::instance();
    // The wave manager has no soldiers in this scene, so the target is marked as reached by hand;
    // the check that follows finds the mission won and pays the level coins.
    manager.killTargetReached();
    manager.Check_If_All_Enemies_Dead();
    // Three kills at 200 and 90 seconds left make 690. The level reward of 100 is added later, by
    // the time the complete panel is shown, giving 790.
    const int levelCoins = 3 * 200 + 90;  // three kills and 1:30 left
    EXPECT_EQ(m.store().getInt("Cash", 0), levelCoins);
    m.run(7.1);  // the victory sequence, then the complete panel
    ASSERT_TRUE(m.shown("Canvas/CompletePanel"));
    EXPECT_EQ(m.store().getInt("Cash", 0), levelCoins + 100);
    // The mission is already won, so this must neither open the fail panel nor stop the talent
    // bonus that is still to come.
    m.stat().FailFun("health");  // a late death
    EXPECT_FALSE(m.shown("Canvas/FailPanel"));
    m.run(10.0);
    EXPECT_EQ(m.text("Canvas/CompletePanel/MoreCoins/Text"), "+45%");
    // The bonus is taken from the level coins and not from the reward. The division comes first
    // and drops the remainder: 690 / 100 is 6, times 45 is 270, for a final 1060.
    EXPECT_EQ(m.store().getInt("Cash", 0), levelCoins + 100 + levelCoins / 100 * 45);
}

// Winning the last level selects it again, so Next replays it as the last level and not as one past the
// end (which the analytics and the level text would name).
TEST(GameStatWin, AfterTheLastLevelNextReplaysIt) {
    MissionSetup s;
    s.scene = kWaveManagerScene;
    s.level = 2;
    s.openCount = 3;
    Mission m(s);
    // Confirms the starting point: level 2 is the last of three and has the third kill target, 5.
    ASSERT_EQ(MyNPCWaveManager::instance()->killTarget(), 5);
    m.stat().CompleteFun();
    m.frame();
    // The selected level stays at 2 because there is no fourth to select, while the open count
    // still rises from 3 to 4, as the newest open level was won.
    EXPECT_EQ(m.store().getInt("0Level_Num", -1), 2);
    EXPECT_EQ(m.store().getInt("0Complete_Level", -1), 4);
    ASSERT_TRUE(m.press("Canvas/CompletePanel/NextButton"));
    // The first frame carries out the load, the second lets the new scene's components start. The
    // manager is fetched again afterwards since the earlier one went with its scene.
    m.frame();
    m.frame();
    ASSERT_EQ(m.loads().back(), kWaveManagerScene);
    const MyNPCWaveManager& replay = *MyNPCWaveManager::instance();
    EXPECT_EQ(replay.levelNumber(), 2);
    EXPECT_TRUE(m.log().contains("Episode-1-level-3-play"));
    // Next must not have moved on to a fourth level. The level 3 line alone would not show this,
    // because the first load also plays level 3.
    EXPECT_FALSE(m.log().contains("Episode-1-level-4-play"));
    EXPECT_EQ(replay.killTarget(), 5);
    EXPECT_EQ(replay.killsLeft(), 5);
}

TEST(GameStatCoins, TimeOutEndsAMissionWithAFailureAndAMatchWithTheResultPanel) {
    const struct {
        int mode;
        bool resultPanel;
        int cash;  // kills paid: none in the mission, four in the match
        const char* event;
    } cases[] = {
        {0, false, 0, "Analytics event: Episode-1-level-1-Failed-Time"},
        {1, true, 4 * 200, "Analytics event: Multiplayer_Episode-1-Failed-Time"},
    };
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = c.mode;
        s.scene = kWaveManagerScene;
        Mission m(s);
        scorePoints(c.mode == 1 ? 4 : 0, c.mode == 1 ? 9 : 0);
        MyNPCWaveManager& manager = *MyNPCWaveManager::instance();
        // With 0.01 seconds on the clock, less than one frame of about 0.017, it runs out in the
        // single frame below.
        test::loadFields(manager, {{"min", 0.0f}, {"sec", 0.01f}});
        manager.TimeCounterStart();
        m.frame();
        // A match's result is shown alone; the fail panel follows its CONTINUE.
        EXPECT_EQ(m.shown("Canvas/FailPanel"), !c.resultPanel) << c.mode;
        EXPECT_EQ(m.shown("Canvas/VictoryPanel"), c.resultPanel) << c.mode;
        // The mission pays nothing for running out of time, while the match pays four kills at
        // 200, which is 800.
        EXPECT_EQ(m.store().getInt("Cash", 0), c.cash) << c.mode;
        if (c.resultPanel) {
            EXPECT_EQ(m.text("Canvas/VictoryPanel/Statement"), "Defeat");
            ASSERT_TRUE(m.press("Canvas/VictoryPanel/ContinueButton"));
            // Continue replaces the cause with the score's reason, yet the event counted below is
            // still the single one for "Time".
            EXPECT_EQ(m.stat().failCause(), "Greater Number of Enemies Kill");
            EXPECT_TRUE(m.shown("Canvas/FailPanel"));
        }
        // Asked again after Continue, which must not pay for the kills a second time.
        EXPECT_EQ(m.store().getInt("Cash", 0), c.cash) << c.mode;
        EXPECT_EQ(m.log().count(c.event), 1u) << c.mode;
        EXPECT_EQ(m.timeScale(), 0.0f);
    }
}

TEST(GameStatButtons, PauseStopsTimeAndResumeRestartsIt) {
    Mission m;
    ASSERT_TRUE(m.press("Canvas/PauseButton"));
    EXPECT_EQ(m.timeScale(), 0.0f);
    EXPECT_TRUE(m.log().contains("Advert: interstitial PauseBtn"));
    EXPECT_TRUE(m.log().contains("Sound: button click"));
    // Game time is compared as well as the scale, so the test shows that frames go by without the
    // clock moving, and after resume that it moves again.
    const double gameTime = m.engine().time().gameTime();
    m.run(0.5);
    EXPECT_EQ(m.engine().time().gameTime(), gameTime);

    m.object("Canvas/PausePanel").setActive(true);  // the pause button's own binding does this in the game
    ASSERT_TRUE(m.press("Canvas/PausePanel/ResumeButton"));
    EXPECT_EQ(m.timeScale(), 1.0f);
    EXPECT_TRUE(m.log().contains("Cross promotion: show icons GamePlay"));
    EXPECT_TRUE(m.log().contains("Advert: show banner"));
    m.run(0.5);
    EXPECT_GT(m.engine().time().gameTime(), gameTime);
}

TEST(GameStatButtons, TimeScaleGoesToZeroOnlyWhileThePausePanelIsShown) {
    Mission m;
    // Without the pause panel on screen the call has to do nothing, or the game would stop with no
    // way shown to resume.
    m.stat().SetTimeScaleToZero();
    EXPECT_EQ(m.timeScale(), 1.0f);
    m.object("Canvas/PausePanel").setActive(true);
    m.stat().SetTimeScaleToZero();
    EXPECT_EQ(m.timeScale(), 0.0f);
}

// Picks which button a case presses, and with it the panel that must be open first.
enum class Leave { Next, Restart, Home };

// In versus mode Next follows the chain 2, 3, 4, 5 and goes round from 5 to 2; scene 6 is outside
// it, so nothing is loaded. In mission mode Next loads the same scene again. Of the three buttons,
// Next alone asks the menu to open its level selection.
TEST(GameStatButtons, LeaveTheMissionForTheRightSceneWithTheCountersReset) {
    const struct {
        int mode;
        int scene;
        Leave button;
        std::vector<int> loads;  // scene loads after the press
        const char* placement;
        const char* loadingPanel;
        int dummyVar;
    } cases[] = {
        {0, 2, Leave::Next, {2}, "GamePlayComplete", "Canvas/LoadingScreen", 1},
        {1, 2, Leave::Next, {3}, "GamePlayComplete", "Canvas/LoadingPanel", 1},
        {1, 4, Leave::Next, {5}, "GamePlayComplete", "Canvas/LoadingPanel", 1},
        {1, 5, Leave::Next, {2}, "GamePlayComplete", "Canvas/LoadingPanel", 1},
        {1, 6, Leave::Next, {}, "GamePlayComplete", "Canvas/LoadingPanel", 1},
        {0, 2, Leave::Restart, {2}, "RetryBtn", "Canvas/LoadingScreen", 0},
        {1, 4, Leave::Restart, {4}, "RetryBtn", "Canvas/LoadingPanel", 0},
        {0, 3, Leave::Home, {1}, "HomeBtn", "Canvas/LoadingScreen", 0},
    };
    for (const auto& c : cases) {
        MissionSetup s;
        s.mode = c.mode;
        s.scene = c.scene;
        s.infiniteMode = "No";
        Mission m(s);
        const std::size_t loadsBefore = m.loads().size();
        const char* button = "Canvas/CompletePanel/NextButton";
        // For Next the panel is opened by hand, so a win does not change the stored level or pay
        // coins first. Restart and Home sit on the fail panel, which FailFun opens.
        if (c.button == Leave::Next) {
            m.object("Canvas/CompletePanel").setActive(true);
        } else {
            m.stat().FailFun("health");
            button =
                c.button == Leave::Restart ? "Canvas/FailPanel/RestartButton" : "Canvas/FailPanel/HomeButton";
        }
        // This panel may still be open from the start of a versus scene. Hiding it makes sure that
        // the press is what shows it.
        m.object("Canvas/LoadingPanel").setActive(false);
        // Both counters get a value other than 0, so finding them at 0 after the press means that
        // the button cleared them.
        scorePoints(7, 3);
        ASSERT_TRUE(m.press(button)) << button;
        EXPECT_EQ(GameStat::myPoints(), 0);
        EXPECT_EQ(GameStat::oponentsPoints(), 0);
        EXPECT_EQ(GameStat::opensLevelSelectionOnReturn(), c.dummyVar == 1) << button;
        EXPECT_TRUE(m.shown(c.loadingPanel)) << c.loadingPanel;
        EXPECT_TRUE(m.log().contains(std::string("Advert: interstitial ") + c.placement));
        // The loading panel is checked before this frame because the load carried out in it
        // replaces the whole scene.
        m.frame();
        // Skips the loads made while setting up, leaving those caused by the press; an empty list
        // means that no scene was loaded.
        const std::vector<int> after(m.loads().begin() + static_cast<long>(loadsBefore), m.loads().end());
        EXPECT_EQ(after, c.loads) << c.mode << " " << c.scene;
    }
}

TEST(GameStatTalents, BarShowsTheTalentsOnlyWithCombatValueAndHidesTwoSecondsLater) {
    const struct {
        int combatValue;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {3, true}};
    for (const auto& c : cases) {
        Mission m;
        // Stored after the scene has started, so the value has to be read when CheckAutoShoot is
        // called.
        m.store().setInt("CombatValue", c.combatValue);
        m.stat().CheckAutoShoot();
        EXPECT_EQ(m.shown("Canvas/TalentsBar"), c.shown) << c.combatValue;
        EXPECT_EQ(m.log().contains("Check for Talents"), c.shown);
        EXPECT_FALSE(m.shown("Canvas/TalentsBar/Coins"));  // the coin level is read only after a win
        // The two runs put a check at 1.9 and at 2.1 seconds, either side of the two-second limit.
        // At combat value 0 the bar must stay hidden the whole time.
        m.run(1.9);
        EXPECT_EQ(m.shown("Canvas/TalentsBar"), c.shown);
        m.run(0.2);
        EXPECT_FALSE(m.shown("Canvas/TalentsBar"));
    }
}

TEST(GameStatTalents, TextsByTalentLevel) {
    const struct {
        int level;
        const char* health;
        const char* bullets;
        const char* fire;
        const char* reload;
    } cases[] = {
        {0, "", "", "", ""},
        {1, "15%", "15%", "15%", "10%"},
        {2, "30%", "30%", "35%", "20%"},
        {3, "45%", "45%", "50", "30%"},
        {4, "60%", "60%", "60", "40%"},
        {5, "", "", "", ""},
    };
    // Health and bullets rise by 15 a level and reload by 10, while rapid fire has steps of its
    // own: 15, 35, 50 and 60. Level 0 keeps the entries hidden; level 5 lies past the described
    // steps, so its entries show without a text.
    for (const auto& c : cases) {
        Mission m;
        // The bar is hidden in the scene, and shown() takes parents into account, so its entries
        // could not count as shown without this.
        m.object("Canvas/TalentsBar").setActive(true);
        m.stat().showHealthTalent(c.level);
        m.stat().showWeaponTalents(c.level, c.level, c.level);
        EXPECT_EQ(m.text("Canvas/TalentsBar/Health/Text"), c.health) << c.level;
        EXPECT_EQ(m.text("Canvas/TalentsBar/Bullets/Text"), c.bullets) << c.level;
        EXPECT_EQ(m.text("Canvas/TalentsBar/Fire/Text"), c.fire) << c.level;
        EXPECT_EQ(m.text("Canvas/TalentsBar/Reload/Text"), c.reload) << c.level;
        for (const char* talent : {"Health", "Bullets", "Fire", "Reload"}) {
            EXPECT_EQ(m.shown(std::string("Canvas/TalentsBar/") + talent), c.level > 0) << talent << c.level;
        }
    }
}

TEST(GameStatHud, HeadShotPictureHidesAfterTwoSecondsOfRealTime) {
    Mission m;
    // Stopped before the call, so the picture can disappear only if its two seconds are measured
    // in real time.
    m.engine().time().setTimeScale(0.0f);
    m.stat().DeactiveObject();
    m.run(1.9);
    EXPECT_TRUE(m.shown("Canvas/HeadShot"));
    m.run(0.2);
    EXPECT_FALSE(m.shown("Canvas/HeadShot"));
}

TEST(GameStatHud, WeaponPanelClosesOnEverySecondCall) {
    Mission m;
    const bool expected[] = {true, false, true, false};
    for (bool stillShown : expected) {
        // Opened again in each round, so what is left to see is the controller's own alternation:
        // the first call leaves the panel open, the second closes it, and so on.
        m.object("Canvas/WeaponSelection").setActive(true);
        m.stat().WeaponSelectionPanel();
        EXPECT_EQ(m.shown("Canvas/WeaponSelection"), stillShown);
    }
}

TEST(GameStatHud, GiftBoxesAndFireButtonsFollowTheirSwitch) {
    Mission m;
    // Sent by name with an argument, which covers the path from a message to the handler; the
    // later direct call covers switching back on. The boxes were opened when the mission started,
    // so finding them hidden is a real change.
    m.engine().world().find("GameStat")->sendMessage("GiftBoxesState", false);
    m.engine().world().find("GameStat")->sendMessage("FireBtnDisable", false);
    EXPECT_FALSE(m.shown("Gifts/Box1") || m.shown("Gifts/Box2"));
    EXPECT_FALSE(m.shown("Canvas/Fire1") || m.shown("Canvas/Fire2"));
    m.stat().FireBtnDisable(true);
    EXPECT_TRUE(m.shown("Canvas/Fire1") && m.shown("Canvas/Fire2"));
}

}  // namespace
}  // namespace fl
