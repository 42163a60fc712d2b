/*
 * Drives the wave manager through small missions: a test fills a MissionLayout, builds a Mission
 * from it, writes the saved settings it needs into the engine's store and then calls start(),
 * which hands back the manager. The store comes before start(), because the level, the squad
 * member and the mode are taken from it there. After that, time moves only by run() or by single
 * frames, so spawn times, the clock and the panels can be checked just before and just after they
 * change. Deaths are mostly reported straight to the manager, and the results are read from its
 * getters, its labels, the stored cash and the engine's log.
 */
#include "mission/MyNPCWaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/GameConfiguration.h"
#include "mission/EnemyCounter.h"
#include "mission/MissionFixture.h"
#include "mission/NPCSpawnPoint.h"
#include "npc/CharacterDamage.h"
#include "npc/WaypointGroup.h"
#include "platform/ui/Image.h"
#include "player/SmoothMouseLook.h"
#include "support/SceneFields.h"

namespace fl {
namespace {

using test::Mission;
using test::MissionLayout;

// Reports a death of the given faction and then runs the win check, without a soldier having to
// die in the world. Faction 2 is the enemy and counts towards the target; faction 1 is the
// player's side.
void kill(MyNPCWaveManager& manager, int faction) {
    manager.OnAIDie(faction);
    manager.Check_If_All_Enemies_Dead();
}

// Counts the lines equal to the whole text, not those that merely contain it, so a test can
// require that something was logged exactly once.
std::size_t logged(Engine& engine, const std::string& text) {
    return std::count_if(engine.log().lines().begin(), engine.log().lines().end(),
                         [&](const LogLine& line) { return line.text == text; });
}

// Levels are stored from 0 but reported from 1: the stored 2 picks the third kill target, 9, and
// logs "level-3".
TEST(WaveManager, StartPlacesThePlayerOnASpawnPointWithItsHeadingAndReadsTheLevel) {
    MissionLayout layout;
    layout.killTargets = {4, 6, 9};
    Mission mission(layout);
    mission.engine().store().setInt("0Level_Num", 2);
    MyNPCWaveManager& manager = mission.start();

    EXPECT_EQ(manager.levelNumber(), 2);
    EXPECT_EQ(manager.killsLeft(), 9);
    EXPECT_EQ(logged(mission.engine(), "Analytics event: Episode-1-level-3-play"), 1u);
    // The manager chooses the spawn point itself, so the expected position and heading are worked
    // out from the index it reports.
    const int p = manager.playerSpawnPoint();
    const Vector3 expected{layout.spawnPoints[p][0], layout.spawnPoints[p][1], layout.spawnPoints[p][2]};
    EXPECT_LT((mission.engine().world().find("Player")->transform().position() - expected).length(), 1e-4f);
    const Vector3 heading =
        manager.playerLookObject()->getComponent<SmoothMouseLook>()->baseRotation().toEuler();
    EXPECT_NEAR(heading.x, 10.0f, 1e-3f);
    // Euler angles may come back negative; adding 360 before the remainder brings them into one
    // turn, so -270 and 90 compare as the same heading.
    EXPECT_NEAR(std::fmod(heading.y + 360.0f, 360.0f), 90.0f * p, 1e-3f);
    EXPECT_NEAR(heading.z, 0.0f, 1e-3f);
    EXPECT_TRUE(manager.companionPortrait()->activeSelf());  // mode 0
}

// Index 7 is past a table of two entries, so the last one, 6, is used instead of reading beyond
// the end.
TEST(WaveManager, ALevelPastTheEndOfTheKillTableUsesItsLastEntry) {
    MissionLayout layout;
    layout.killTargets = {4, 6};
    Mission mission(layout);
    mission.engine().store().setInt("0Level_Num", 7);
    EXPECT_EQ(mission.start().killsLeft(), 6);
}

// The first enemy comes at 3 s and the others 2 s apart, at 5 s and 7 s. The runs add up to 2.9,
// 3.1, 5.1 and 7.1 s, each close to a spawn, and 4 s more show that the number at the start, 3, is
// not exceeded while nobody dies.
TEST(WaveManager, SendsEnemiesAfterThreeSecondsAtTheGapOnPatrol) {
    Mission mission;
    MyNPCWaveManager& manager = mission.start();
    mission.run(2.9);
    EXPECT_EQ(manager.soldiersSpawned(), 0);
    mission.run(0.2);  // 3.1 s
    EXPECT_EQ(manager.soldiersSpawned(), 1);
    mission.run(2.0);  // 5.1 s
    EXPECT_EQ(manager.soldiersSpawned(), 2);
    mission.run(2.0);  // 7.1 s
    EXPECT_EQ(manager.soldiersSpawned(), 3);
    mission.run(4.0);
    EXPECT_EQ(manager.soldiersSpawned(), 3);
    EXPECT_EQ(logged(mission.engine(), "Total Enemy Spwaned : 3"), 1u);
    for (GameObject* enemy : mission.soldiers(2)) {
        const AI& brain = *enemy->getComponent<AI>();
        EXPECT_FALSE(brain.standsWatch());
        EXPECT_TRUE(brain.patrols());
        EXPECT_FALSE(brain.huntsPlayer());
        // An assertion that stops the test, because the next line goes through the route.
        ASSERT_TRUE(brain.route());
        EXPECT_EQ(brain.route()->gameObject().transform().parent()->gameObject().name(), "Routes");
    }
}

// The choice of points depends on the seed, so one run could pass by luck; six seeds with six
// enemies each make that unlikely. With a gap of 0.5 s the enemies come from 3 s to 5.5 s, well
// inside the 7 s run.
TEST(WaveManager, NeverDropsAnEnemyOnTheSpawnPointThePlayerStandsOn) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        MissionLayout layout;
        layout.enemiesAtStart = 6;
        layout.gap = 0.5f;
        Mission mission(layout, seed);
        MyNPCWaveManager& manager = mission.start();
        mission.run(7.0);
        ASSERT_EQ(manager.soldiersSpawned(), 6);
        // The layout has two spawn points, 0 and 1, so 1 - p is the one the player does not stand
        // on.
        const int freePoint = 1 - manager.playerSpawnPoint();
        ASSERT_FALSE(manager.check_IF_SpawnPointHasPlayer(freePoint));
        ASSERT_TRUE(manager.check_IF_SpawnPointHasPlayer(manager.playerSpawnPoint()));
        const Vector3 expected{layout.spawnPoints[freePoint][0], 0, layout.spawnPoints[freePoint][2]};
        for (GameObject* enemy : mission.soldiers(2)) {
            EXPECT_LT((enemy->transform().position() - expected).length(), 0.5f) << "seed " << seed;
        }
    }
}

// With its only point taken, the manager passes the 3 s mark without spawning and without blocking
// the frame loop; a loop that searched for a free point inside one frame would never return here.
TEST(WaveManager, WaitsWithoutSpinningWhileThePlayerStandsOnTheOnlySpawnPoint) {
    MissionLayout layout;
    layout.spawnPoints = {{0, 0, 0}};
    Mission mission(layout);
    MyNPCWaveManager& manager = mission.start();
    mission.run(5.0);
    EXPECT_EQ(manager.soldiersSpawned(), 0);
    mission.engine().world().find("Player")->transform().setPosition({8, 0, 8});  // walks off the point
    // Half a second is enough because the enemy is already due; the manager does not start a new
    // three-second wait when the point becomes free.
    mission.run(0.5);
    EXPECT_EQ(manager.soldiersSpawned(), 1);
}

TEST(WaveManager, ReplacesFallenEnemiesUntilTheKillTargetHasBeenSpawned) {
    Mission mission;  // 3 at start, target 5
    MyNPCWaveManager& manager = mission.start();
    mission.run(8.0);
    ASSERT_EQ(manager.soldiersSpawned(), 3);
    struct Row {
        int toKill;
        int spawned;
        bool won;
    };
    // Each row is the state after one more kill. The first two kills bring replacements, 3 + 1 = 4
    // and then 5; from there the target of 5 has been spawned, so later kills bring nobody, and
    // the fifth wins.
    const Row table[] = {{4, 4, false}, {3, 5, false}, {2, 5, false}, {1, 5, false}, {0, 5, true}};
    for (const Row& row : table) {
        kill(manager, 2);
        // Long enough for a replacement to arrive before the spawn count is read.
        mission.run(3.5);
        EXPECT_EQ(manager.killsLeft(), row.toKill);
        EXPECT_EQ(manager.soldiersSpawned(), row.spawned) << "after " << 5 - row.toKill << " kills";
        EXPECT_EQ(manager.flagCaptured(), row.won);
    }
    EXPECT_EQ(logged(mission.engine(), "Sound: iSR-Enemy_Down"), 5u);
}

TEST(WaveManager, AFallenSquadMemberIsReplacedAboutThreeSecondsLaterAndTheTargetStays) {
    Mission mission;
    mission.engine().store().setInt("TeamMember", 2);
    MyNPCWaveManager& manager = mission.start();
    mission.run(3.2);
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(mission.soldiers(1).size(), 1u);
    EXPECT_EQ(mission.soldiers(1).front()->name(), "Squad2");
    EXPECT_EQ(manager.companionPicture()->picture, "s2.png");
    EXPECT_FLOAT_EQ(manager.squadHealthBar()->fillAmount, 1.0f);
    EXPECT_EQ(mission.soldiers(1).front()->getComponent<AI>()->route()->gameObject().name(), "Route1");

    CharacterDamage* squadMate = mission.soldiers(1).front()->getComponent<CharacterDamage>();
    // Damage equal to the hit points left is just enough to kill, and it goes through the
    // soldier's own damage code instead of the kill() helper, so the whole chain from death to
    // replacement runs.
    squadMate->ApplyDamage(squadMate->remainingHitPoints(), {}, {}, nullptr, false, false);
    // The two runs end 2.9 s and 3.1 s after the death, either side of the three-second wait.
    mission.run(2.9);
    EXPECT_TRUE(mission.soldiers(1).empty());
    mission.run(0.2);
    EXPECT_EQ(mission.soldiers(1).size(), 1u);
    // A death on the player's side leaves the enemy target untouched at 5.
    EXPECT_EQ(manager.killsLeft(), 5);
}

// Ending the mission pays into the stored cash a single time. The win check, the result call and
// another death after the win all reach the paying code again, and the cash must stay at 1020.
TEST(WaveManager, TheWinPaysTheLevelCoinsOnceWhateverEndsTheMission) {
    MissionLayout layout;
    layout.killTargets = {2};
    layout.enemiesAtStart = 2;
    Mission mission(layout);
    mission.engine().store().setInt("Cash", 100);
    MyNPCWaveManager& manager = mission.start();
    kill(manager, 2);
    kill(manager, 2);
    ASSERT_TRUE(manager.flagCaptured());
    EXPECT_FALSE(manager.clockRunning());
    // 2 kills × 200 and the clock's 8 min 40 s as 520.
    EXPECT_EQ(mission.engine().store().getInt("Cash", 0), 100 + 400 + 520);
    manager.Check_If_All_Enemies_Dead();
    manager.GameFailrComplete();
    kill(manager, 2);  // a late death after the win
    EXPECT_EQ(mission.engine().store().getInt("Cash", 0), 1020);
    // 400 for the kills and 520 for the clock; the 100 already in the store is not part of this
    // label.
    EXPECT_EQ(manager.totalCashLabel()->text, "920");  // the texts are still recomputed
}

// Two seconds after the win the dancers replace the game's HUD and map, and seven seconds after it
// these return together with the complete panel. The runs stop at 1.9, 2.1 and 7.2 s. The stored
// team member 1 decides that Dancer1 is shown and not Dancer0.
TEST(WaveManager, TheVictorySequenceShowsTheDancersThenTheCompletePanel) {
    MissionLayout layout;
    layout.withGameStat = true;
    layout.killTargets = {1};
    Mission mission(layout);
    mission.engine().store().setInt("TeamMember", 1);
    MyNPCWaveManager& manager = mission.start();
    World& world = mission.engine().world();
    // The panels start out inactive, so they are looked up including inactive objects; the result
    // is dereferenced, so the name must exist in the layout.
    auto shown = [&](const char* name) { return world.findIncludingInactive(name)->activeSelf(); };
    kill(manager, 2);
    ASSERT_TRUE(GameStat::instance()->isGameComplete());
    mission.run(1.9);
    EXPECT_FALSE(shown("Hud/Dance"));
    mission.run(0.2);  // 2 s after the win
    EXPECT_TRUE(shown("Hud/Dance"));
    EXPECT_TRUE(shown("Hud/Dancer1"));
    EXPECT_FALSE(shown("Hud/Dancer0"));
    EXPECT_FALSE(shown("Hud/GamePlay"));
    EXPECT_FALSE(shown("Hud/MiniMap"));
    EXPECT_FALSE(shown("Hud/Complete"));
    mission.run(5.1);  // 7 s after the win
    EXPECT_FALSE(shown("Hud/Dance"));
    EXPECT_TRUE(shown("Hud/GamePlay"));
    EXPECT_TRUE(shown("Hud/MiniMap"));
    EXPECT_TRUE(shown("Hud/Complete"));
}

TEST(WaveManager, LevelResultTextsAndCoins) {
    MissionLayout layout;
    layout.killTargets = {10};
    layout.min = 1.0f;
    layout.sec = 30.4f;
    Mission mission(layout);
    mission.engine().store().setInt("Cash", 500);
    MyNPCWaveManager& manager = mission.start();
    GameObject& counterObject = mission.engine().world().createObject("Counter");
    // The head shots are read from an EnemyCounter in the world, so the test puts one there with 3
    // already counted.
    test::loadFields(*counterObject.addComponent<EnemyCounter>(), {{"HeadSHotCOunter", 3}});
    // Together these two calls win the mission without ten separate deaths. The win matters for
    // the sums below, because a lost mission gets nothing for the time left.
    manager.killTargetReached();
    manager.flagTaken();  // won
    manager.coinPickedUp();
    manager.coinPickedUp();

    // The returned coins are 10 × 200 for kills plus 90 for 1:30 on the clock. Head shots, 3 × 50,
    // and picked-up coins, 2 × 50, appear only in the label's total: 2090 + 150 + 100 = 2340.
    EXPECT_EQ(manager.SetGameCompleteTexts(), 2090);
    const std::pair<Text*, const char*> expected[] = {
        {manager.headShotsLabel(), "3"},    {manager.headShotCoinsLabel(), "150"},
        {manager.coinsLabel(), "100"},      {manager.coinPacksLabel(), "2"},
        {manager.killsLabel(), "10"},       {manager.killCoinsLabel(), "2000"},
        {manager.timeLeftLabel(), "1:30"},  {manager.timeCoinsLabel(), "90"},
        {manager.totalCashLabel(), "2340"},
    };
    for (const auto& [text, value] : expected) {
        EXPECT_EQ(text->text, value) << text->gameObject().name();
    }
    manager.GameFailrComplete();
    // 500 + 2090: the store receives the returned sum, not the larger total on the label.
    EXPECT_EQ(mission.engine().store().getInt("Cash", 0), 2590);
    manager.AddMoreCoins(45);  // 2340 / 100 = 23 hundreds, × 45
    // 2340 + 23 × 45 = 2340 + 1035; the same 1035 is added to the store.
    EXPECT_EQ(manager.totalCashLabel()->text, "3375");
    EXPECT_EQ(mission.engine().store().getInt("Cash", 0), 2590 + 1035);
}

// A lost mission pays its kills and nothing for the seconds left, so an early death never pays more than
// a late one.
TEST(WaveManager, ALossPaysOnlyTheKills) {
    // The first two rows have the same kills with very different clocks and must both pay 600; the
    // last has no kills and pays nothing although over six minutes remain. Three kills stay below
    // the default target of 5, so none of the rows wins first.
    const struct {
        float min, sec;
        int kills;
    } cases[] = {{8, 40, 3}, {0, 5, 3}, {6, 10, 0}};
    for (const auto& c : cases) {
        MissionLayout layout;
        layout.withGameStat = true;
        layout.min = c.min;
        layout.sec = c.sec;
        Mission mission(layout);
        mission.engine().store().setInt("Cash", 50);
        MyNPCWaveManager& manager = mission.start();
        for (int k = 0; k < c.kills; ++k) {
            kill(manager, 2);
        }
        GameStat::instance()->FailFun("health");
        EXPECT_EQ(mission.engine().store().getInt("Cash", 0), 50 + c.kills * 200) << c.min << ":" << c.sec;
        EXPECT_EQ(manager.timeCoinsLabel()->text, "0");
        EXPECT_EQ(manager.killCoinsLabel()->text, std::to_string(c.kills * 200));
    }
}

// The label is written before the frame's time is taken off, so it shows the old value. In the
// fourth row 3:00.2 minus 0.5 s gives -0.3, which becomes 2:59.7; in the last row no minute is
// left to borrow from, so the seconds stay at -0.2 and the clock stops.
TEST(WaveManager, ClockShowsTheTimeBeforeEachStepAndRollsOverTheMinute) {
    struct Case {
        float min, sec, frame;
        const char* shown;
        float minAfter, secAfter;
        bool running;
    };
    const Case cases[] = {
        {1, 30.4f, 0.5f, "01:30", 1, 29.9f, true},
        {2, 59.6f, 0.5f, "02:59", 2, 59.1f, true},  // whole seconds: never a 60
        {7, 3.9f, 0.1f, "07:03", 7, 3.8f, true},
        {3, 0.2f, 0.5f, "03:00", 2, 59.7f, true},   // the overshoot carries into the new minute
        {0, 0.3f, 0.5f, "00:00", 0, -0.2f, false},  // time is up
    };
    for (const Case& c : cases) {
        MissionLayout layout;
        layout.min = c.min;
        layout.sec = c.sec;
        Mission mission(layout);
        MyNPCWaveManager& manager = mission.start();
        // Sets the clock again after the start, so the one frame below is measured from exactly
        // the row's values.
        test::loadFields(manager, {{"min", c.min}, {"sec", c.sec}});
        manager.TimeCounterStart();
        mission.engine().frame(c.frame);
        EXPECT_EQ(manager.clockLabel()->text, c.shown);
        EXPECT_FLOAT_EQ(manager.minutesLeft(), c.minAfter);
        EXPECT_NEAR(manager.secondsLeft(), c.secAfter, 1e-4f);
        EXPECT_EQ(manager.clockRunning(), c.running);
    }
}

// Seconds are cut to whole ones, not rounded, so 59.9 shows as 59 and 60 cannot appear; minutes
// get no leading zero here, unlike on the running clock.
TEST(WaveManager, TheResultPanelsTimeLeftHasTwoDigitsOfSeconds) {
    const std::tuple<float, float, const char*> cases[] = {
        {7, 3.5f, "7:03"}, {8, 1, "8:01"}, {0, 59.9f, "0:59"}, {1, 30.4f, "1:30"}, {0, 0, "0:00"}};
    for (const auto& [min, sec, shown] : cases) {
        EXPECT_EQ(MyNPCWaveManager::timeLeftText(min, sec), shown) << min << " min " << sec << " s";
    }
}

TEST(WaveManager, RunningOutOfTimeInAMissionFailsWithoutTheVersusPanel) {
    MissionLayout layout;
    layout.withGameStat = true;
    layout.min = 0;
    layout.sec = 0.3f;
    // With this set the clock runs from the start, so the test needs no TimeCounterStart; one
    // frame of 0.5 s then uses up the 0.3 s.
    layout.useTime = true;
    Mission mission(layout);
    MyNPCWaveManager& manager = mission.start();
    mission.engine().frame(0.5f);
    GameStat& stat = *GameStat::instance();
    EXPECT_TRUE(stat.isGameOver());
    EXPECT_EQ(stat.failCause(), "Time");
    EXPECT_FALSE(stat.victoryPanel()->activeSelf());
    EXPECT_FALSE(manager.clockRunning());
}

// One versus match: the deaths on each side, whether the clock then runs out, and the result
// expected.
struct VersusCase {
    int friendlyDeaths;
    int enemyDeaths;
    bool timeOut;
    const char* result;
    bool complete;
    bool over;
};

class VersusMode : public ::testing::TestWithParam<VersusCase> {};

// Stored mode 1 makes this a versus match, which ends when a side has lost thirty or, at time out,
// by comparing the deaths.
TEST_P(VersusMode, EndsAtThirtyKillsOrAtTimeOut) {
    const VersusCase c = GetParam();
    MissionLayout layout;
    layout.withGameStat = true;
    Mission mission(layout);
    mission.engine().store().setInt("SelectMode", 1);
    MyNPCWaveManager& manager = mission.start();
    // Deaths alternate so neither side reaches 30 early by order alone.
    for (int i = 0; i < std::max(c.friendlyDeaths, c.enemyDeaths); ++i) {
        // In every round the enemy's death is reported before the friendly one, up to each side's
        // own count; with 30 and 12, the last eighteen rounds hold friendly deaths only.
        if (i < c.enemyDeaths) {
            kill(manager, 2);
        }
        if (i < c.friendlyDeaths) {
            kill(manager, 1);
        }
    }
    if (c.timeOut) {
        // Leaves 0.01 s on the clock, so the single frame of 0.1 s ends the match.
        test::loadFields(manager, {{"min", 0}, {"sec", 0.01f}});
        manager.TimeCounterStart();
        mission.engine().frame(0.1f);
    }
    const GameStat& stat = *GameStat::instance();
    EXPECT_EQ(stat.resultLabel()->text, c.result);
    EXPECT_EQ(stat.isGameComplete(), c.complete);
    EXPECT_EQ(stat.isGameOver(), c.over);
    // The label has a space before the number, so 12 enemy deaths read " 12".
    EXPECT_EQ(stat.killsLabel()->text, c.enemyDeaths > 0 ? " " + std::to_string(c.enemyDeaths) : "");
    EXPECT_FALSE(manager.flagCaptured());  // the win check never wins a versus match
}

// Thirty friendly deaths lose and thirty enemy deaths win. At time out 4 against 9 wins, while a
// tie of 7 against 7 counts as a defeat.
INSTANTIATE_TEST_SUITE_P(Table, VersusMode,
                         ::testing::Values(VersusCase{30, 12, false, "Defeat", false, true},
                                           VersusCase{10, 30, false, "Victory", true, false},
                                           VersusCase{7, 7, true, "Defeat", false, true},
                                           VersusCase{4, 9, true, "Victory", true, false}));

// Without a point to place anyone on, the manager logs an error and disables itself; 5 s is past
// the usual first spawn at 3 s, so a manager still at work would show up in the count.
TEST(WaveManager, AMissionWithoutSpawnPointsSaysSoAndDoesNotStart) {
    MissionLayout layout;
    layout.spawnPoints = {};
    Mission mission(layout);
    MyNPCWaveManager& manager = mission.start();
    mission.run(5.0);
    EXPECT_FALSE(manager.enabled());
    EXPECT_EQ(manager.soldiersSpawned(), 0);
    const auto& lines = mission.engine().log().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.find("spawn points") != std::string::npos;
    }));
}

TEST(SpawnPoint, SeesOnlyThePlayerComeAndGo) {
    Mission mission;
    MyNPCWaveManager& manager = mission.start();
    // The points notice who stands on them as the engine steps, so a short run comes before the
    // first question, and again after the player moves away.
    mission.run(0.1);
    const int p = manager.playerSpawnPoint();
    EXPECT_TRUE(manager.check_IF_SpawnPointHasPlayer(p));
    EXPECT_FALSE(manager.check_IF_SpawnPointHasPlayer(1 - p));
    // An index past the last point answers false instead of reading beyond the list.
    EXPECT_FALSE(manager.check_IF_SpawnPointHasPlayer(7));
    mission.run(3.2);  // an enemy lands on the other point: not the player
    EXPECT_FALSE(manager.check_IF_SpawnPointHasPlayer(1 - p));
    mission.engine().world().find("Player")->transform().setPosition({0, 0, 12});
    mission.run(0.1);
    EXPECT_FALSE(manager.check_IF_SpawnPointHasPlayer(p));
}

}  // namespace
}  // namespace fl
