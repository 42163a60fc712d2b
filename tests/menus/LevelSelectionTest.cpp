/*
 * Plays the level selection of the main menu as a player would and compares the buttons, locks and
 * captions with what is saved. The `MainMenu` fixture writes saved values, loads the menu scene,
 * taps through to the level panel and reads back which buttons are open, while `LevelList` adds a
 * hand-built single-list panel on top of the same menu. Tests that try several cases relaunch the
 * game in a loop and usually clear the store first, since the store outlives a relaunch. Levels
 * and environments count from 0 in the store keys and helper results, but captions and the single
 * list count from 1. Newly opened panels need a frame before they are tapped, so the order of
 * presses and frames matters throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GameConfiguration.h"
#include "menus/LevelManager.h"
#include "menus/MainMenuController.h"
#include "menus/NewLevelSelection.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "support/GameEngine.h"
#include "support/Press.h"

namespace fl {
namespace {

using Config = GameConfiguration;
using Saved = std::vector<std::pair<std::string, int>>;

constexpr float kFrame = 1.0f / 60.0f;
const std::string kPanel = "Canvas/LevelSelectionPanel";

std::string missionMap(int env) {
    return kPanel + "/MissionMaps/Env" + std::to_string(env);
}
std::string levelButton(int k) {
    return kPanel + "/Levels/Level" + std::to_string(k);
}

// The indexes 0 to n − 1, which is what the open buttons should be when n levels are open: 3 gives
// 0, 1, 2. Zero gives an empty list.
std::vector<int> upTo(int n) {
    std::vector<int> out;
    for (int k = 0; k < n; ++k) {
        out.push_back(k);
    }
    return out;
}

// The main menu scene over a saved state, opened by the player's taps.
class MainMenu : public ::testing::Test {
  protected:
    // The values are stored before the scene loads so that the menu starts from them. They are
    // added to what the store already holds, so a caller wanting a clean state calls `deleteAll()`
    // first. A failed assertion in here ends this helper but not the calling test.
    void open(const Saved& saved = {}) {
        for (const auto& [key, value] : saved) {
            game->store().setInt(key, value);
        }
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
    }

    // Play, then a mode; one frame so the level panel has started.
    void openLevelPanel(const char* mode = "Missions") {
        // Goes through the real buttons, so the mode is stored and the panels change as they do
        // for a player. `mode` is the name of a button under the mode panel.
        ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/StartButton"));
        ASSERT_TRUE(test::press(game, std::string("Canvas/ModePanel/") + mode));
        game->frame(kFrame);
    }

    // Looked up afresh on every call, because a relaunch or scene load replaces the object and a
    // kept reference would dangle.
    NewLevelSelection& panel() {
        return *game->world().findIncludingInactive(kPanel)->getComponent<NewLevelSelection>();
    }
    bool shown(const std::string& path) {
        // A missing path gives false just as a hidden object does, so a mistyped path would
        // satisfy an `EXPECT_FALSE`. An object counts as shown only if its parents are active too.
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }

    std::vector<int> openButtons() {
        std::vector<int> out;
        for (std::size_t k = 0; k < panel().LevelButtons.size(); ++k) {
            // Reads the flag that lets a button be pressed, not its picture, and returns the
            // indexes so that a gap in the row would show.
            if (panel().LevelButtons[k]->interactable) {
                out.push_back(static_cast<int>(k));
            }
        }
        return out;
    }
    std::vector<int> hiddenLocks() {
        std::vector<int> out;
        // The lock icons are held by the menu controller while the buttons belong to the panel, so
        // the two lists can disagree; tests compare them separately.
        const auto& locks = MainMenuController::instance()->levelLocks;
        for (std::size_t k = 0; k < locks.size(); ++k) {
            if (!locks[k]->activeSelf()) {
                out.push_back(static_cast<int>(k));
            }
        }
        return out;
    }
    std::vector<int> shownGlows() {
        std::vector<int> out;
        for (std::size_t k = 0; k < panel().LevelGlows.size(); ++k) {
            // Looks at the glow's own flag, so the answer does not depend on whether the panel
            // around it is showing.
            if (panel().LevelGlows[k]->activeSelf()) {
                out.push_back(static_cast<int>(k));
            }
        }
        return out;
    }
    // -1 stands for a key that was never written, which sets it apart from a stored 0.
    int saved(const std::string& key) { return game->store().getInt(key, -1); }

    // GoogleTest builds the fixture anew for each test, so state carries over only between the
    // passes of a loop inside one test.
    test::GameEngine game;
};

TEST_F(MainMenu, AFreshStoreOpensLevelZeroOfEnvironmentZeroOnly) {
    // With and without the first-run set-up the splash screen does.
    for (const bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun);
        game.relaunch();
        // The store survives the relaunch, so without this the second pass would start from what
        // the first one saved.
        game->store().deleteAll();
        if (firstRun) {
            Config::SetFirstTimePlay();
        }
        open();
        openLevelPanel();
        EXPECT_EQ(openButtons(), std::vector<int>{0});
        EXPECT_EQ(hiddenLocks(), std::vector<int>{0});
        EXPECT_EQ(shownGlows(), std::vector<int>{0});
        EXPECT_TRUE(shown(kPanel + "/NextButton"));
        EXPECT_EQ(saved("SelectedEnvironment"), 0);
        EXPECT_EQ(saved("0Level_Num"), 0);
        // Without the set-up no count is saved and the total is 0, yet level 0 is open all the
        // same.
        EXPECT_EQ(panel().totalPlayedLevels, firstRun ? 1 : 0);
        // Environment 0 was checked above; the rest must stay shut, and looking at a locked one
        // must not write its key.
        for (int env = 1; env < static_cast<int>(panel().levelsToPlayToUnlockNewEnvironment.size()); ++env) {
            ASSERT_TRUE(test::press(game, missionMap(env)));
            EXPECT_TRUE(openButtons().empty()) << env;
            EXPECT_TRUE(hiddenLocks().empty()) << env;
            EXPECT_FALSE(game->store().hasKey(Config::unlockedEnvironmentKey(env))) << env;
        }
        EXPECT_FALSE(test::press(game, levelButton(0)));  // locked in the last environment shown
    }
}

TEST_F(MainMenu, AnEnvironmentOpensWhenTheOpenLevelsReachItsThresholdAndItsFirstVisitWritesOnce) {
    open();
    // A copy, because the relaunches below destroy the panel that owns the list.
    const std::vector<int> thresholds = panel().levelsToPlayToUnlockNewEnvironment;
    // With a single threshold the loop would run no pass and the test would prove nothing.
    ASSERT_GE(thresholds.size(), 2u);
    for (int env = 1; env < static_cast<int>(thresholds.size()); ++env) {
        // One below the threshold and exactly on it, so that a mix-up between "more than" and "at
        // least" is caught.
        for (const int total : {thresholds[env] - 1, thresholds[env]}) {
            SCOPED_TRACE("environment " + std::to_string(env) + ", levels open " + std::to_string(total));
            const bool opens = total >= thresholds[env];
            game.relaunch();
            game->store().deleteAll();
            // The total is placed in environment 0's count alone, since the threshold is compared
            // with the levels open over all environments.
            open({{"0Complete_Level", total}});
            openLevelPanel();
            ASSERT_TRUE(test::press(game, missionMap(env)));
            EXPECT_EQ(openButtons(), opens ? std::vector<int>{0} : std::vector<int>{});
            EXPECT_EQ(hiddenLocks(), opens ? std::vector<int>{0} : std::vector<int>{});
            // A first visit to an open environment writes three keys with 1 each. A visit to a
            // locked one must leave all three absent, which `saved()` reports as -1.
            EXPECT_EQ(saved(Config::unlockedEnvironmentKey(env)), opens ? 1 : -1);
            EXPECT_EQ(saved(Config::onceEnvironmentKey(env)), opens ? 1 : -1);
            EXPECT_EQ(saved(Config::completeLevelKey(env)), opens ? 1 : -1);
            if (!opens) {
                continue;
            }
            // Progress made since is kept on the next visit.
            game->store().setInt(Config::completeLevelKey(env), 3);
            // Leaving for environment 0 and coming back makes a second visit. If the first-visit
            // values were written again, the count would fall from 3 to 1.
            ASSERT_TRUE(test::press(game, missionMap(0)));
            ASSERT_TRUE(test::press(game, missionMap(env)));
            EXPECT_EQ(saved(Config::completeLevelKey(env)), 3);
            EXPECT_EQ(openButtons(), upTo(3));
            EXPECT_EQ(hiddenLocks(), upTo(3));
            EXPECT_EQ(panel().LevelButtons[0]->gameObject().getComponent<Image>()->picture,
                      panel().UnlockedImage[static_cast<std::size_t>(env)]);
        }
    }
}

TEST_F(MainMenu, LockIconsFollowTheOpenCountAndACountPastTheButtonsOpensThemAll) {
    open();
    // Taken as a number now, since the panel does not outlive the relaunch.
    const int buttons = static_cast<int>(panel().LevelButtons.size());
    // Covers one level, a few, one short of the row, exactly the row and past its end.
    for (const int count : {1, 3, buttons - 1, buttons, buttons + 2}) {
        SCOPED_TRACE(count);
        game.relaunch();
        game->store().deleteAll();
        open({{"0Complete_Level", count}});
        openLevelPanel();
        // The saved count may exceed the row. With 10 buttons, a count of 12 is expected to open
        // 10.
        const int expected = std::min(count, buttons);
        EXPECT_EQ(openButtons(), upTo(expected));
        EXPECT_EQ(hiddenLocks(), upTo(expected));
        EXPECT_TRUE(test::press(game, levelButton(expected - 1)));
        // When the whole row is open there is no locked button to try, and the path would name
        // nothing.
        if (expected < buttons) {
            EXPECT_FALSE(test::press(game, levelButton(expected)));
        }
    }
}

TEST_F(MainMenu, ARewardedVideoOpensOneLevelOnlyWhenWatchedToTheEnd) {
    // `open` is the number of levels open afterwards; each case starts from 2, so 3 means that the
    // reward was given.
    const struct {
        const char* result;
        bool requested;
        int open;
    } cases[] = {
        {"incentivized_result_complete", true, 3},  {"incentivized_result_skipped", true, 2},
        {"incentivized_result_failed", true, 2},    {"", true, 2},
        {"incentivized_result_complete", false, 2},  // no video was asked for
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.requested ? "" : " unrequested"));
        game.relaunch();
        game->store().deleteAll();
        open({{"0Complete_Level", 2}});
        openLevelPanel();
        if (c.requested) {
            ASSERT_TRUE(test::press(game, kPanel + "/WatchVideo"));
            EXPECT_TRUE(game->log().contains("Advert: rewarded video LvlSelectionRewarded"));
        }
        // The test plays the advert service's part and reports the result itself. The last case
        // does so without the button having been pressed, and that must grant nothing.
        panel().OnRewardedVideoResult(c.result);
        const bool granted = c.open == 3;
        EXPECT_EQ(saved("0Complete_Level"), c.open);
        EXPECT_EQ(openButtons(), upTo(c.open));
        EXPECT_EQ(hiddenLocks(), upTo(c.open));
        EXPECT_EQ(shown(kPanel + "/RewardPanel"), granted);
        EXPECT_EQ(game->log().contains("test0 : Rewarded Video Successful"), granted);
        // One video, one level: a second report of the same video grants nothing.
        panel().OnRewardedVideoResult("incentivized_result_complete");
        EXPECT_EQ(saved("0Complete_Level"), c.open);
        // The reward panel is still up at 2.4 s and gone 0.2 s later, which puts its closing
        // between 2.4 and 2.6 s after the grant.
        game.runSeconds(2.4);
        EXPECT_EQ(shown(kPanel + "/RewardPanel"), granted);
        game.runSeconds(0.2);
        EXPECT_FALSE(shown(kPanel + "/RewardPanel"));
    }
}

TEST_F(MainMenu, AVideoUnlockPastTheLastButtonKeepsTheCountAndTheButtons) {
    // Opened once just to learn how many buttons the panel has; the store is set up properly after
    // the relaunch.
    open();
    const int buttons = static_cast<int>(panel().LevelButtons.size());
    game.relaunch();
    open({{"0Complete_Level", buttons}});
    openLevelPanel();
    ASSERT_TRUE(test::press(game, kPanel + "/WatchVideo"));
    panel().OnRewardedVideoResult("incentivized_result_complete");
    // The saved count goes one past the row, while the buttons and locks stop at its end. Code
    // that uses the count as an index has to cap it.
    EXPECT_EQ(saved("0Complete_Level"), buttons + 1);
    EXPECT_EQ(openButtons(), upTo(buttons));
    EXPECT_EQ(hiddenLocks(), upTo(buttons));
}

TEST_F(MainMenu, TheModeButtonsStoreTheModeAndOpenTheirPanel) {
    // A null `title` marks the mode that skips the level panel and goes straight to the shop.
    const struct {
        const char* button;
        int mode;  // -1: left as it was
        const char* infinite;
        const char* opens;
        const char* title;
        bool levels;  // a match has no levels to choose from
    } cases[] = {
        {"Missions", 0, "No", "Canvas/LevelSelectionPanel/MissionMaps", "SELECT ENVIRONMENT", true},
        {"Versus", 1, "No", "Canvas/LevelSelectionPanel/VersusMaps", "VERSUS: SELECT ENVIRONMENT", false},
        {"Endless", 0, "Yes", "Canvas/ItemSelectionPanel", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        game.relaunch();
        game->store().deleteAll();
        // 7 belongs to none of the buttons, so finding 0 or 1 afterwards proves that the press
        // stored the mode.
        open({{"SelectMode", 7}});
        openLevelPanel(c.button);
        EXPECT_EQ(saved("SelectMode"), c.mode < 0 ? 7 : c.mode);
        // Missions and Endless both store mode 0, so this text is what tells them apart.
        EXPECT_EQ(game->store().getString("InfiniteMode", ""), c.infinite);
        EXPECT_FALSE(shown("Canvas/ModePanel"));
        EXPECT_TRUE(shown(c.opens));
        EXPECT_EQ(shown(kPanel), c.title != nullptr);
        if (c.title != nullptr) {
            EXPECT_EQ(panel().titleText->text, c.title);
            EXPECT_TRUE(shown(kPanel + "/NextButton"));
            EXPECT_EQ(shown(kPanel + "/Levels"), c.levels);
            EXPECT_EQ(shown(kPanel + "/WatchVideo"), c.levels);
        }
    }
}

TEST_F(MainMenu, OtherModesOpenOneEntryPerEnvironmentOnceItsThresholdIsMet) {
    open();
    const std::vector<int> thresholds = panel().levelsToPlayToUnlockNewEnvironment;
    // The last environment stands for the locked ones; environment 0 is open even with a total of
    // 0.
    const int last = static_cast<int>(thresholds.size()) - 1;
    const struct {
        int env, total;
        bool opens;
    } cases[] = {{0, 0, true}, {last, thresholds[last] - 1, false}, {last, thresholds[last], true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("environment " + std::to_string(c.env) + ", levels open " + std::to_string(c.total));
        game.relaunch();
        game->store().deleteAll();
        open({{"0Complete_Level", c.total}, {"SelectMode", 1}});
        openLevelPanel("Versus");
        ASSERT_TRUE(test::press(game, kPanel + "/VersusMaps/Env" + std::to_string(c.env)));
        // One entry per environment: when it is open just button 0 can be pressed, however far the
        // player has come.
        EXPECT_EQ(openButtons(), c.opens ? std::vector<int>{0} : std::vector<int>{});
        // The entry's number is what is stored as its level.
        EXPECT_EQ(saved(Config::selectedLevelKey(c.env)), c.env);
        EXPECT_EQ(shownGlows(), std::vector<int>{0});
        // Environment 0 is left out because the menu was opened with its count already saved, so
        // its keys do not show a first visit.
        if (c.env != 0) {
            EXPECT_EQ(saved(Config::unlockedEnvironmentKey(c.env)), c.opens ? 1 : -1);
            EXPECT_EQ(saved(Config::completeLevelKey(c.env)), c.opens ? 1 : -1);
        }
        // More levels open makes no difference here.
        game->store().setInt(Config::completeLevelKey(c.env), 4);
        // Pressing again after raising the count to 4 must still open one button and leave the 4
        // alone. In the missions list the same change would open four.
        ASSERT_TRUE(test::press(game, kPanel + "/VersusMaps/Env" + std::to_string(c.env)));
        EXPECT_EQ(openButtons(), c.opens ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(saved(Config::completeLevelKey(c.env)), 4);
    }
}

// Both lists: a locked environment's entry carries a lock saying how many more won levels open it.
TEST_F(MainMenu, ALockedEnvironmentSaysHowManyMoreLevelsOpenIt) {
    const struct {
        const char* mode;
        int open;
    } cases[] = {{"Missions", 1}, {"Missions", 5}, {"Versus", 1}, {"Versus", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ", levels open " + std::to_string(c.open));
        game.relaunch();
        game->store().deleteAll();
        open({{"0Complete_Level", c.open}});
        openLevelPanel(c.mode);
        // Compared as a `std::string`, because two `const char*` would be compared by address.
        const std::string list =
            kPanel + (c.mode == std::string("Missions") ? "/MissionMaps" : "/VersusMaps");
        const std::vector<int> thresholds = panel().levelsToPlayToUnlockNewEnvironment;
        for (std::size_t env = 0; env < thresholds.size(); ++env) {
            const std::string lock = list + "/Env" + std::to_string(env) + "/Lock";
            // Zero or less means the environment is open and shows no lock. A threshold of 6 with
            // 5 levels open would leave 1 and read "Win 1 more level to open", without the plural.
            const int more = thresholds[env] - c.open;
            EXPECT_EQ(shown(lock), more > 0) << env;
            if (more > 0) {
                const std::string words = "Win " + std::to_string(more) +
                                          (more == 1 ? " more level to open" : " more levels to open");
                EXPECT_EQ(game->world().find(lock + "/Caption")->getComponent<Text>()->text, words) << env;
                EXPECT_TRUE(shown(lock + "/Icon"));
            }
        }
    }
}

// A locked level says which win opens it.
TEST_F(MainMenu, ALockedLevelSaysWhichWinOpensIt) {
    open({{"0Complete_Level", 3}});
    openLevelPanel();
    for (int k = 0; k < static_cast<int>(panel().LevelButtons.size()); ++k) {
        SCOPED_TRACE(k);
        // Three open levels are indexes 0 to 2, so the locks begin at index 3.
        EXPECT_EQ(shown(levelButton(k) + "/Lock"), k >= 3);
        if (k >= 3) {
            // The button at index k is the level numbered k + 1 for the player, and winning the
            // one before it opens it. Index 3, the fourth level, therefore reads "Win level 3".
            EXPECT_EQ(game->world().find(levelButton(k) + "/Lock/Caption")->getComponent<Text>()->text,
                      "Win level " + std::to_string(k));
        }
    }
}

// The versus list draws each environment where and as the missions list draws the same map, and frames the
// one chosen.
TEST_F(MainMenu, TheVersusListShowsTheEnvironmentsAsTheMissionsListDoes) {
    // Holds copies of the values, so the missions tiles can still be compared after the menu has
    // moved on to the versus list.
    struct Look {
        Vector2 offset;
        std::string picture;
        Color color;
    };
    const auto lookOf = [this](const std::string& path) {
        const GameObject* tile = game->world().find(path);
        const Image* image = tile->getComponent<Image>();
        return Look{tile->getComponent<RectLayout>()->offset, image->picture, image->color};
    };
    open({{"0Complete_Level", 9}});
    openLevelPanel();
    const int environments = static_cast<int>(panel().levelsToPlayToUnlockNewEnvironment.size());
    // Keyed by the scene that is loaded and not by the environment number, because the same number
    // need not mean the same map in both lists.
    std::map<int, Look> byScene;
    for (int env = 0; env < environments; ++env) {
        // The second argument is the mode as the mode buttons store it, 0 for missions and 1 for
        // versus.
        byScene[MainMenuController::missionSceneFor(env, 0)] = lookOf(missionMap(env));
    }
    // Back returns to the mode panel, from where the other list is opened without reloading the
    // scene.
    ASSERT_TRUE(test::press(game, kPanel + "/Back"));
    ASSERT_TRUE(test::press(game, "Canvas/ModePanel/Versus"));
    for (int env = 0; env < environments; ++env) {
        SCOPED_TRACE(env);
        const std::string tile = kPanel + "/VersusMaps/Env" + std::to_string(env);
        // `at` throws if a versus entry loads a scene that no missions entry loads, so that
        // mismatch fails the test too.
        const Look& missions = byScene.at(MainMenuController::missionSceneFor(env, 1));
        const Look versus = lookOf(tile);
        EXPECT_EQ(versus.offset, missions.offset);
        EXPECT_EQ(versus.picture, missions.picture);
        EXPECT_EQ(versus.color, missions.color);
        ASSERT_TRUE(test::press(game, tile));
        for (int other = 0; other < environments; ++other) {
            // Checks every tile after each press, so a frame left on the tile chosen before is
            // noticed.
            EXPECT_EQ(shown(kPanel + "/VersusMaps/Env" + std::to_string(other) + "/Selected"), other == env);
        }
    }
}

TEST_F(MainMenu, EachVersusEntryNamesTheMapItLoads) {
    // Keyed by scene index. Scenes 0 and 1 are the splash screen and the menu, so the maps start
    // at 2.
    const std::map<int, std::string> maps = {
        {2, "Desert Outpost"}, {3, "Mountain Pass"}, {4, "Harbour District"}, {5, "Frozen Base"}};
    open();
    openLevelPanel("Versus");
    for (int env = 0; env < 4; ++env) {
        SCOPED_TRACE(env);
        const GameObject* name =
            game->world().find(kPanel + "/VersusMaps/Env" + std::to_string(env) + "/Name");
        ASSERT_NE(name, nullptr);
        // Goes from entry to scene to name, so the caption is checked against the map that would
        // really load, whatever the order of the entries.
        EXPECT_EQ(name->getComponent<Text>()->text, maps.at(MainMenuController::missionSceneFor(env, 1)));
    }
}

TEST_F(MainMenu, MissionsListTheEnvironmentsLastFirstEachEntrySelectingTheOneItShows) {
    open({{"0Complete_Level", 9}});
    openLevelPanel();
    const NewLevelSelection& p = panel();
    // `siteName` and `siteMapSprites` run parallel to the thresholds, so one index has to fit all
    // three lists.
    for (std::size_t env = 0; env < p.levelsToPlayToUnlockNewEnvironment.size(); ++env) {
        const std::string map = missionMap(static_cast<int>(env));
        EXPECT_EQ(game->world().find(map + "/Name")->getComponent<Text>()->text, p.siteName[env]);
        EXPECT_EQ(game->world().find(map)->getComponent<Image>()->picture, p.siteMapSprites[env]);
        ASSERT_TRUE(test::press(game, map));
        EXPECT_EQ(saved("SelectedEnvironment"), static_cast<int>(env));
        EXPECT_TRUE(shown(map + "/Selected"));
    }
    // The tiles keep their environment numbers but stand in reverse: the first child of the list
    // is the highest environment.
    EXPECT_EQ(game->world().find(missionMap(0))->transform().parent()->child(0)->gameObject().name(),
              "Env" + std::to_string(p.levelsToPlayToUnlockNewEnvironment.size() - 1));
}

TEST_F(MainMenu, ALevelButtonStoresTheChoiceAndPlayLoadsTheMissionAfterTheLoadingPanel) {
    open({{"0Complete_Level", 3}});
    openLevelPanel();
    // The button's index is stored as it is and comes out at the end as the wave manager's level,
    // 2, with no shift by one along the way.
    ASSERT_TRUE(test::press(game, levelButton(2)));
    EXPECT_EQ(saved("0Level_Num"), 2);
    EXPECT_EQ(saved("SelectedEnvironment"), 0);
    EXPECT_EQ(shownGlows(), std::vector<int>{2});
    ASSERT_TRUE(test::press(game, kPanel + "/NextButton"));
    EXPECT_TRUE(game->log().contains("Advert: interstitial LvlSelectNext"));
    game->frame(kFrame);  // the shop starts
    ASSERT_TRUE(test::press(game, "Canvas/ItemSelectionPanel/Weapon/SelectButton"));
    game->frame(kFrame);  // the grenades and medkits start
    ASSERT_TRUE(test::press(game, "Canvas/GunMedicSelectionPanel/NextButton"));
    EXPECT_TRUE(shown("Canvas/LoadingScreenObj"));
    // The mission must not load before the panel has been up for about two seconds: after 1.9 s
    // the menu is still active, after 2.1 s the mission scene is.
    game.runSeconds(1.9);
    EXPECT_EQ(game->activeSceneIndex(), 1);
    game.runSeconds(0.2);
    ASSERT_EQ(game->activeSceneName(), "GamePlay");
    // Gives the new scene its first frame before the wave manager is asked what it is running.
    game->frame(kFrame);
    ASSERT_NE(MyNPCWaveManager::instance(), nullptr);
    EXPECT_EQ(MyNPCWaveManager::instance()->current_Environment_Number, 0);
    EXPECT_EQ(MyNPCWaveManager::instance()->current_Level_Number, 2);
}

TEST_F(MainMenu, AnEnvironmentWithoutAMissionSceneLeavesTheMenuUsable) {
    open({{"0Complete_Level", 3}});
    openLevelPanel();
    // A normal choice is made first, because it stores environment 0; the number without a scene
    // has to be put in after that or it would be overwritten.
    ASSERT_TRUE(test::press(game, missionMap(0)));
    ASSERT_TRUE(test::press(game, levelButton(0)));
    ASSERT_TRUE(test::press(game, kPanel + "/NextButton"));
    GameConfiguration::SetSelectedEnvironment(7);  // no scene in the table
    game->frame(kFrame);                           // the shop starts
    ASSERT_TRUE(test::press(game, "Canvas/ItemSelectionPanel/Weapon/SelectButton"));
    game->frame(kFrame);  // the grenades and medkits start
    ASSERT_TRUE(test::press(game, "Canvas/GunMedicSelectionPanel/NextButton"));
    // Just past the two seconds at which a mission would load. The menu scene must still be
    // active, with the loading panel taken away again.
    game.runSeconds(2.1);
    EXPECT_EQ(game->activeSceneIndex(), 1);
    EXPECT_FALSE(shown("Canvas/LoadingScreenObj"));
    // With the loading panel gone the buttons have to respond, so the player can go back and
    // choose again.
    EXPECT_TRUE(test::press(game, "Canvas/GunMedicSelectionPanel/Back"));
    EXPECT_TRUE(shown("Canvas/ItemSelectionPanel"));
}

TEST_F(MainMenu, TheBackButtonsReturnAlongThePath) {
    open();
    openLevelPanel();
    // Each Back is pressed on the panel that the previous step left open, undoing mode and start
    // in reverse order.
    ASSERT_TRUE(test::press(game, kPanel + "/Back"));
    EXPECT_TRUE(shown("Canvas/ModePanel"));
    EXPECT_FALSE(shown(kPanel));
    ASSERT_TRUE(test::press(game, "Canvas/ModePanel/Back"));
    EXPECT_FALSE(shown("Canvas/ModePanel"));
    EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
    EXPECT_TRUE(game->log().contains("Sound: music Music_MainMenu"));
}

// The single-list panel, built over the main menu so its controller is there.
class LevelList : public MainMenu {
  protected:
    // Builds the panel in code with `buttons` levels, of which `completed` are saved as done. It
    // can be called again after a relaunch, and it then replaces `manager`.
    void build(int buttons, int completed) {
        open({{"CompletedLevels", completed}, {"Cash", 250}});
        World& world = game->world();
        GameObject& root = world.createObject("LevelList");
        // Kept inactive while it is put together, so that the manager does not start with half of
        // its buttons.
        root.setActive(false);
        auto makeButton = [&](const std::string& name) {
            GameObject& o = world.createObject(name, &root.transform());
            o.addComponent<Image>();
            return o.addComponent<Button>();
        };
        manager = root.addComponent<LevelManager>();
        for (int k = 0; k < buttons; ++k) {
            Button* level = makeButton("Level" + std::to_string(k + 1));
            // The listener passes k + 1, the level's number from 1, while its place in `Levels` is
            // k. "Level4" is thus at index 3.
            level->onClick.addListener({Handle<GameObject>(&root), "LevelManager", "LevelClicked", k + 1});
            // The order of these two children matters: the label is child 0 and the highlight
            // child 1, and the checks fetch them by position.
            world.createObject("Label", &level->transform()).addComponent<Text>();
            world.createObject("Highlight", &level->transform());
            manager->Levels.emplace_back(&level->gameObject());
        }
        manager->backBtn = makeButton("Back");
        manager->selectBtn = makeButton("Select");
        manager->unlockLevelBtn = makeButton("Unlock");
        manager->LockedImage = "locked.png";
        manager->UnlockedImage = "open.png";
        manager->CashTxt = world.createObject("Cash", &root.transform()).addComponent<Text>();
        // Activated once all fields are set; the frame after it lets the manager start and fill in
        // pictures, labels and cash.
        root.setActive(true);
        game->frame(kFrame);
    }

    std::vector<int> unlockedPictures() {
        std::vector<int> out;
        for (std::size_t k = 0; k < manager->Levels.size(); ++k) {
            // Recognises an open level by the picture given to the manager in `build()`, since a
            // locked one can still be pressed here.
            if (manager->Levels[k]->getComponent<Image>()->picture == "open.png") {
                out.push_back(static_cast<int>(k));
            }
        }
        return out;
    }
    std::vector<int> highlighted() {
        std::vector<int> out;
        for (std::size_t k = 0; k < manager->Levels.size(); ++k) {
            if (manager->Levels[k]->transform().child(1)->gameObject().activeSelf()) {
                out.push_back(static_cast<int>(k));
            }
        }
        return out;
    }

    // Points into the current game's world, so it is stale after a relaunch until `build()` runs
    // again.
    LevelManager* manager = nullptr;
};

TEST_F(LevelList, OpensTheCompletedLevelsAndSelectsTheLastOpenOne) {
    const struct {
        // `open` is how many levels show the open picture, `selected` is the index highlighted,
        // with -1 for none, and `levelNum` is the number saved. With nothing completed the first
        // level is open and 1 is saved. With 8 completed of 5 listed, index 4 is highlighted but 8
        // is saved.
        int buttons, completed, open, selected, levelNum;
    } cases[] = {
        {5, 0, 1, 0, 1},  {5, 3, 3, 2, 3}, {5, 5, 5, 4, 5},
        {5, 8, 5, 4, 8},  // more completed than listed: the last one listed is shown selected
        {0, 2, 0, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttons) + " buttons, " + std::to_string(c.completed) + " completed");
        game.relaunch();
        build(c.buttons, c.completed);
        EXPECT_EQ(unlockedPictures(), upTo(c.open));
        EXPECT_EQ(highlighted(), c.selected < 0 ? std::vector<int>{} : std::vector<int>{c.selected});
        EXPECT_EQ(saved("Level_Num"), c.levelNum);
        EXPECT_EQ(manager->CashTxt->text, "250");
        // `back()` on an empty list is undefined, and one case has no buttons.
        if (c.buttons > 0) {
            EXPECT_EQ(manager->Levels.back()->transform().child(0)->gameObject().getComponent<Text>()->text,
                      std::to_string(c.buttons));
        }
    }
}

TEST_F(LevelList, ALockedLevelOnlyClicks) {
    build(5, 3);
    // Counted beforehand because the log may already hold clicks; the total at the end must be two
    // higher, one for the locked level and one for the open one.
    const std::size_t clicks = game->log().count("Sound: button click");
    // The press itself succeeds on a locked level, unlike in the main menu's panel, so the refusal
    // has to come from the manager: the saved number and the highlight stay where they were.
    ASSERT_TRUE(test::press(game, "LevelList/Level4"));
    EXPECT_EQ(saved("Level_Num"), 3);
    EXPECT_EQ(highlighted(), std::vector<int>{2});
    ASSERT_TRUE(test::press(game, "LevelList/Level2"));
    EXPECT_EQ(saved("Level_Num"), 2);
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    EXPECT_EQ(game->log().count("Sound: button click"), clicks + 2);
}

TEST_F(LevelList, TheUnlockButtonOpensTheNextLevelOnlyForAWatchedVideo) {
    for (const char* result : {"incentivized_result_complete", "incentivized_result_skipped"}) {
        SCOPED_TRACE(result);
        game.relaunch();
        build(5, 3);
        // A complete result without a request comes first, so that an unasked reward would show up
        // as 4 before the button is pressed.
        manager->OnRewardedVideoResult("incentivized_result_complete");  // not asked for
        EXPECT_EQ(saved("CompletedLevels"), 3);
        ASSERT_TRUE(test::press(game, "LevelList/Unlock"));
        EXPECT_TRUE(game->log().contains("Advert: rewarded video RewardedLocation1"));
        manager->OnRewardedVideoResult(result);
        const bool granted = std::string(result) == LevelManager::kRewardComplete;
        EXPECT_EQ(saved("CompletedLevels"), granted ? 4 : 3);
        // The new level is also selected: from 3 completed, a watched video saves 4 under both
        // keys, and a skipped one leaves both at 3.
        EXPECT_EQ(saved("Level_Num"), granted ? 4 : 3);
        EXPECT_EQ(unlockedPictures(), upTo(granted ? 4 : 3));
    }
}

TEST_F(LevelList, BackHidesTheLevelPanelAndSelectOpensTheWeapons) {
    build(3, 1);
    // These two presses open the menu's own level panel, so that there is a panel for Back to
    // hide.
    ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(test::press(game, "Canvas/ModePanel/Missions"));
    ASSERT_TRUE(test::press(game, "LevelList/Select"));
    EXPECT_TRUE(shown("Canvas/ItemSelectionPanel"));
    ASSERT_TRUE(test::press(game, "LevelList/Back"));
    EXPECT_FALSE(shown(kPanel));
    // `instance()` has to return the manager built here, since other code reaches the list through
    // it.
    EXPECT_EQ(LevelManager::instance(), manager);
}

}  // namespace
}  // namespace fl
