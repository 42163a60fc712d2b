/*
 * Checks the exact key names, defaults and fallbacks behind the static GameConfiguration
 * accessors. Most tests write on one side and read on the other, accessor against raw preference
 * store, so a changed key shows up even when getter and setter still agree with each other. The
 * accessors take no store as an argument and depend on the engine that is current, so the fixture
 * keeps one alive for the length of a test. One test has no engine and expects defaults and a
 * complaint on stderr.
 */
#include "core/GameConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TestEngine.h"

namespace fl {
namespace {

using GC = GameConfiguration;

class GameConfigurationTest : public ::testing::Test {
  protected:
    PreferenceStore& store() { return engine_->store(); }
    test::TestEngine engine_;
};

TEST_F(GameConfigurationTest, PerEnvironmentKeysPutTheDecimalNumberFirstOrLast) {
    const struct {
        int env;
        const char* level;
        const char* complete;
        const char* unlocked;
        const char* once;
    } cases[] = {
        {0, "0Level_Num", "0Complete_Level", "UnlockedEnvironment0", "OnceEnvironment0"},
        {2, "2Level_Num", "2Complete_Level", "UnlockedEnvironment2", "OnceEnvironment2"},
        {12, "12Level_Num", "12Complete_Level", "UnlockedEnvironment12", "OnceEnvironment12"},
    };
    // Earlier rows stay in the store, as their keys differ. Environment 12 shows that the whole
    // number goes into the key: level 3 must land in "12Level_Num", not under a single digit.
    for (const auto& c : cases) {
        GC::SetSelectedLevel(c.env, 3);
        GC::SetCompleteLevel(c.env, 4);
        GC::SetUnlockedEnvironment(c.env, 1);
        GC::SetOnceEnvironment(c.env, 1);
        EXPECT_EQ(store().getInt(c.level, -1), 3) << c.env;
        EXPECT_EQ(store().getInt(c.complete, -1), 4) << c.env;
        EXPECT_EQ(store().getInt(c.unlocked, -1), 1) << c.env;
        EXPECT_EQ(store().getInt(c.once, -1), 1) << c.env;
    }
}

TEST_F(GameConfigurationTest, FirstRunWritesExactlyFourKeysOnce) {
    GC::SetFirstTimePlay();
    // The list is compared whole and in order, so a fifth key fails the test too. The expected
    // order is by character code: digit, capitals, then lower case.
    EXPECT_EQ(store().keys(), (std::vector<std::string>{"0Complete_Level", "OnceEnvironment0",
                                                        "UnlockedEnvironment0", "isPlayedFirstTimeKey"}));
    for (const auto& key : store().keys()) {
        EXPECT_EQ(store().getInt(key, 0), 1) << key;
    }
    // Both values are moved off 1 first, so a second first-run call that wrote again would be seen
    // putting them back to 1.
    GC::SetCompleteLevel(0, 6);
    GC::SetOnceEnvironment(0, 0);
    GC::SetFirstTimePlay();
    EXPECT_EQ(GC::GetCompleteLevel(0), 6);
    EXPECT_EQ(store().getInt("OnceEnvironment0", -1), 0);
    EXPECT_EQ(store().keys().size(), 4u);
}

TEST_F(GameConfigurationTest, SelectedLevelFollowsTheStoredEnvironmentAtEachCall) {
    GC::SetSelectedEnvironment(2);
    GC::SetSelectedLevel(5);
    EXPECT_EQ(store().getInt("2Level_Num", -1), 5);
    // The bare "Level_Num" is a key of its own, written by SetBareLevel, and must not be touched
    // by the environment's setter.
    EXPECT_FALSE(store().hasKey("Level_Num"));
    EXPECT_EQ(GC::GetSelectedLevel(3), 0);
    GC::SetCompleteLevel(4);
    // Nothing is copied on a change of environment: 1 has no entries and reads 0, while the 4 and
    // 5 saved under 2 are found again on the way back.
    GC::SetSelectedEnvironment(1);
    EXPECT_EQ(GC::GetCompleteLevel(), 0);
    EXPECT_EQ(GC::GetSelectedLevel(), 0);
    GC::SetSelectedEnvironment(2);
    EXPECT_EQ(GC::GetCompleteLevel(), 4);
    EXPECT_EQ(GC::GetSelectedLevel(), 5);
}

TEST_F(GameConfigurationTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(GC::getTotalCash(), 0);
    EXPECT_EQ(GC::GetSelectedEnvironment(), 0);
    EXPECT_EQ(GC::GetAutoFirePref(), 1);
    EXPECT_EQ(GC::GetIntegerKeyValue(GC::IsTragetAssistOn, 1), 1);
    EXPECT_EQ(GC::GetStringKeyValue("InfiniteMode"), " ");
    // The raw read returns its own fallback, so the single space above is the getter's default and
    // reading did not store it.
    EXPECT_EQ(store().getString("InfiniteMode", ""), "");
    EXPECT_FLOAT_EQ(GC::GetFloatKeyValue("touchsmooths"), 0.0f);
    EXPECT_EQ(GC::GetFirstTimePlay(), 0);
}

TEST_F(GameConfigurationTest, AccessorsWriteThroughAndPersistAcrossLaunches) {
    GC::setTotalCash(250);
    // 0 differs from the default of 1, so reading 0 after the relaunch proves that the value was
    // saved.
    GC::SetAutoFire(0);
    GC::SetStringKeyValue("InfiniteMode", "Yes");
    GC::SetFloatKeyValue("touchsmooths", 2.5f);
    engine_.relaunch();
    EXPECT_EQ(GC::getTotalCash(), 250);
    EXPECT_EQ(GC::GetAutoFirePref(), 0);
    EXPECT_EQ(GC::GetStringKeyValue("InfiniteMode"), "Yes");
    EXPECT_FLOAT_EQ(GC::GetFloatKeyValue("touchsmooths"), 2.5f);
}

TEST(GameConfigurationWithoutEngine, ReadsDefaultsAndReportsEveryLostWrite) {
    // With an engine left over from elsewhere the writes would have a store to go to, and nothing
    // would be reported.
    ASSERT_EQ(Engine::current(), nullptr);
    ::testing::internal::CaptureStderr();
    GC::setTotalCash(10);
    GC::SetInfiniteMode("Yes");
    GC::SetFloatKeyValue("touchsmooths", 1.0f);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GC::getTotalCash(), 0);
    EXPECT_EQ(GC::GetStringKeyValue("x"), " ");
    for (const char* key :
         {"\"Cash\" is not saved", "\"InfiniteMode\" is not saved", "\"touchsmooths\" is not saved"}) {
        EXPECT_NE(reported.find(key), std::string::npos) << key;
    }
}

// Each saved value has one key and one default, whichever screen reads it.
TEST_F(GameConfigurationTest, ScreenKeysReadTheirDefaultsAndWriteTheirStoredNames) {
    EXPECT_TRUE(GC::isSoundON());
    EXPECT_TRUE(GC::isMusicON());
    EXPECT_EQ(GC::GetInfiniteMode(), "");
    EXPECT_EQ(GC::GetCompleteLevel(3), 0);
    // Level 3's count is absent in both reads, yet completed levels give 0 and open buttons give
    // 1.
    EXPECT_EQ(GC::GetOpenLevelButtons(3), 1) << "an absent count opens the first level button";
    EXPECT_EQ(GC::GetGameMode(), GameMode::Missions);
    GC::setSoundValue(0);
    // 2 tells "equal to 1" apart from "not zero".
    GC::setMusicValue(2);
    GC::SetInfiniteMode("No");
    GC::SetPrivacyAccepted();
    GC::SetCompletedLevels(4);
    GC::SetBareLevel(3);
    GC::SetGameMode(GameMode::Versus);
    EXPECT_EQ(store().getInt("isSoundON", -1), 0);
    EXPECT_EQ(store().getInt("isMusicON", -1), 2);
    EXPECT_FALSE(GC::isSoundON());
    EXPECT_FALSE(GC::isMusicON()) << "only 1 is on";
    EXPECT_EQ(store().getString("InfiniteMode", ""), "No");
    EXPECT_EQ(store().getInt("OnlyOnce", 0), 1);
    EXPECT_EQ(store().getInt("CompletedLevels", 0), 4);
    EXPECT_EQ(store().getInt("Level_Num", 0), 3);
    EXPECT_EQ(store().getInt("SelectMode", 0), 1);
    store().setInt("ItemUnlocked_1", 1);
    store().setInt("ItemUnlocked_1_LvlNumber_", 3);
    EXPECT_TRUE(GC::IsItemUnlocked(1));
    EXPECT_EQ(GC::GetItemLevel(1), 3);
}

TEST_F(GameConfigurationTest, AStoredModeNoModeHasPlaysTheMissionsAndSaysSo) {
    store().setInt("SelectMode", 7);
    EXPECT_EQ(GC::GetGameMode(), GameMode::Missions);
    EXPECT_EQ(GC::GetModeNumber(), 7);
    // The log is not cleared beforehand, so the single warning must cover the whole run: the mode
    // getter warns once, and reading the raw number 7 adds none.
    const auto& lines = engine_->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& line) { return line.level == LogLevel::Warning; }),
              1);
}

}  // namespace
}  // namespace fl
