// The rewarded videos in a window: the main menu's FREE COINS and the shop's video button show the house
// advert; a SKIP pays nothing and a video watched to its end pays once. Every click goes through the X server
// to where the control is drawn, and the coins are read where the player reads them.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/TestEngine.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

constexpr const char* kAdvertClose = "HouseAdverts/FullScreen/CloseButton";
constexpr const char* kMenuCoins = "TopBar/Root/Coins/Amount";
constexpr const char* kShopCoins = "Canvas/ItemSelectionPanel/Coins/Value";
constexpr double kVideo = 40.0;  // a rewarded video runs 15 s; a sanitizer build draws slowly

bool advertUp(const ShownState& s) {
    return s.find(kAdvertClose) != nullptr;
}

class RewardedVideoWindow : public test::WindowedGameTest {
  protected:
    void SetUp() override {
        test::WindowedGameTest::SetUp();
        Log log;
        auto store = PreferenceStore::open(data_.path() / "preferences.sqlite", log);
        store->setInt("OnlyOnce", 1);  // past the privacy notice
        store->setInt("Cash", 50);
    }
    static ::testing::AssertionResult shows(WindowedGame& game, const char* path, const std::string& text) {
        return game.waitUntil(
            [&](const ShownState& s) {
                const auto* shown = s.find(path);
                return shown != nullptr && shown->text == text;
            },
            std::string(path) + " showing " + text);
    }
    // The video is skipped as soon as it shows: it counted down to a reward it never paid.
    static void skip(WindowedGame& game, const char* button) {
        ASSERT_TRUE(game.click(button));
        ASSERT_TRUE(game.waitForWidget(kAdvertClose));
        ASSERT_NE(game.state().textContaining("Reward in"), nullptr) << "a rewarded advert counts down";
        ASSERT_TRUE(game.click(kAdvertClose));
        ASSERT_TRUE(
            game.waitUntil([](const ShownState& s) { return !advertUp(s); }, "SKIP closes the advert"));
    }
    static void watch(WindowedGame& game, const char* button) {
        game.pause(1.5);  // the network loads its next video
        ASSERT_TRUE(game.click(button));
        ASSERT_TRUE(
            game.waitUntil([](const ShownState& s) { return s.textContaining("REWARD EARNED") != nullptr; },
                           "the video plays to its end", kVideo));
        ASSERT_TRUE(game.click(kAdvertClose));
        ASSERT_TRUE(
            game.waitUntil([](const ShownState& s) { return !advertUp(s); }, "CLOSE closes the advert"));
    }

    test::TempDir data_;
};

TEST_F(RewardedVideoWindow, FreeCoinsAndTheShopsVideoPayOnlyWhenWatchedToTheEnd) {
    WindowedGame game(server(), {"--scene", "0"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(shows(game, kMenuCoins, "50"));

    skip(game, "Canvas/MainMenuPanel/FreeCoinsButton");
    game.pause(1.0);
    EXPECT_TRUE(shows(game, kMenuCoins, "50")) << "a skipped video pays nothing";
    watch(game, "Canvas/MainMenuPanel/FreeCoinsButton");
    EXPECT_TRUE(shows(game, kMenuCoins, "150"));

    // PLAY brings the house interstitial; it closes once its countdown has run.
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.click(kAdvertClose));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return !advertUp(s); }, "the interstitial closes"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Missions"));
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/NextButton"));
    ASSERT_TRUE(shows(game, kShopCoins, "150"));

    skip(game, "Canvas/ItemSelectionPanel/WatchVideo");
    game.pause(1.0);
    EXPECT_TRUE(shows(game, kShopCoins, "150"));
    watch(game, "Canvas/ItemSelectionPanel/WatchVideo");
    EXPECT_TRUE(shows(game, kShopCoins, "250"));
    game.pause(1.0);
    EXPECT_TRUE(shows(game, kShopCoins, "250")) << "paid once";
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
}  // namespace fl
