// The coin screen and the top bar's video: what each grant pays, only for a video watched to its end,
// once per video, and what a restart keeps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/AdvertService.h"
#include "core/ServiceSlot.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "shop/CashBundlesScreen.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/VideoAds.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kScreen = "CashBundlesScreen/Root";
constexpr std::string_view kWatched = "incentivized_result_complete";

class CoinScreen : public ::testing::Test {
  protected:
    // Saved values go into the store before the scene loads, so the menu starts from them. The
    // adverts are provided last because screen() needs the loaded scene, and again on each call
    // because a relaunch brings a new screen.
    void openMenu(std::vector<std::pair<std::string, int>> saved = {}) {
        for (const auto& [key, value] : saved) {
            game->store().setInt(key, value);
        }
        game->store().setInt("OnlyOnce", 1);
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
        ServiceSlot<AdvertService>::provide(screen(), ads);
    }
    void openScreen() {
        ASSERT_TRUE(test::press(game, "TopBar/Root/CashPlusButton"));
        ASSERT_TRUE(object(kScreen).activeInHierarchy());
    }
    CashBundlesScreen& screen() { return *CashBundlesScreen::Instance(); }
    // Looks among inactive objects too, so a closed screen can still be inspected; the path must
    // exist.
    GameObject& object(const std::string& path) { return *game->world().findIncludingInactive(path); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    // Reads the stored balance rather than a label, so payment and display are checked apart.
    int cash() { return game->store().getInt("Cash", 0); }
    std::string popup() { return text("GenericPopup/Popup/Message"); }

    test::GameEngine game;
    test::VideoAds ads;
};

TEST_F(CoinScreen, TheFreeCoinsAreGivenOncePerInstall) {
    openMenu({{"Cash", 5}});
    openScreen();
    ASSERT_TRUE(test::press(game, kScreen + "/Free/Button"));
    EXPECT_EQ(cash(), 1005);
    EXPECT_EQ(game->store().getInt("FREE_CLAIM_1000", 0), 1);
    EXPECT_EQ(text(kScreen + "/Coins/Value"), "1005");
    EXPECT_EQ(popup(), "You Have Been Awarded With \n 1000 Free Cash.!");
    EXPECT_FALSE(test::press(game, kScreen + "/Free/Button"));
    // Calls the handler directly, past the disabled button, to show that the claim itself refuses
    // a second payment.
    screen().ClaimFreeBtnClick();
    EXPECT_EQ(cash(), 1005);
    game.relaunch();
    // Passes no saved values, so the balance and the claimed flag come from what the first run
    // stored.
    openMenu();
    openScreen();
    EXPECT_FALSE(object(kScreen + "/Free/Button").getComponent<Button>()->interactable);
    screen().ClaimFreeBtnClick();
    EXPECT_EQ(cash(), 1005);
}

// A video pays on top of the balance as it stands when the video ends, and only for one watched to its
// end, once.
TEST_F(CoinScreen, AVideoPaysOnlyWhenWatchedAndOnlyOnce) {
    openMenu({{"Cash", 10}});
    openScreen();
    ASSERT_TRUE(test::press(game, kScreen + "/Video/Button"));
    ASSERT_EQ(ads.asked.back(), PlaceholderName::RewardedLocation2);
    ads.finish("incentivized_result_skipped");
    EXPECT_EQ(cash(), 10);
    // Changing the balance between request and reward tells the two readings apart: 40 + 1000
    // gives 1040, while a balance remembered from the press would give 1010.
    game->store().setInt("Cash", 40);  // earned meanwhile
    ads.finish(kWatched);
    // The skipped result above left the video open to pay; the first watched result closes it, so
    // this second one adds nothing.
    ads.finish(kWatched);
    EXPECT_EQ(cash(), 1040);
    EXPECT_EQ(text(kScreen + "/Coins/Value"), "1040");
    EXPECT_EQ(popup(), "You Have Been Awarded With \n 1000 Coins");
    // The top bar's amount is checked after one more frame, the screen's own label straight after
    // the reward.
    game->frame(kFrame);
    EXPECT_EQ(text("TopBar/Root/Coins/Amount"), "1040");
}

TEST_F(CoinScreen, EveryThirdVideoPaysTheSeriesAndARestartKeepsItsCount) {
    openMenu();
    openScreen();
    const std::string series = kScreen + "/Series/Button";
    EXPECT_EQ(text(series + "/Label"), "WATCH 3 VIDEOS");
    for (const char* left : {"WATCH 2 VIDEOS", "WATCH 1 VIDEOS"}) {
        ASSERT_TRUE(test::press(game, series));
        ads.finish(kWatched);
        EXPECT_EQ(text(series + "/Label"), left);
    }
    // VideoCount stores the videos still to watch, not those watched: it goes from 3 to 2 to 1,
    // and nothing is paid on the way.
    EXPECT_EQ(game->store().getInt("VideoCount", 0), 1);
    EXPECT_EQ(cash(), 0);
    game.relaunch();
    openMenu();
    openScreen();
    EXPECT_EQ(text(series + "/Label"), "WATCH 1 VIDEOS");
    ASSERT_TRUE(test::press(game, series));
    // A failed video leaves the count at 1, so the series neither moves on nor starts over.
    ads.finish("incentivized_result_failed");
    EXPECT_EQ(screen().videosLeft(), 1);
    ASSERT_TRUE(test::press(game, series));
    ads.finish(kWatched);
    EXPECT_EQ(cash(), 3000);
    EXPECT_EQ(text(series + "/Label"), "WATCH 3 VIDEOS");
    // The third watched video pays 3000 and sets the count back to 3, ready for the next series.
    EXPECT_EQ(game->store().getInt("VideoCount", 0), 3);
    EXPECT_EQ(popup(), "You Have Been Awarded With \n 3000 Coins");
}

// A series has 1 to 3 videos left, so a saved 40 cannot belong to one. The screen falls back to 3
// and logs the value it found.
TEST_F(CoinScreen, ASavedSeriesCountOutsideASeriesStartsANewOne) {
    openMenu({{"VideoCount", 40}});
    openScreen();
    EXPECT_EQ(text(kScreen + "/Series/Button/Label"), "WATCH 3 VIDEOS");
    EXPECT_EQ(screen().videosLeft(), 3);
    EXPECT_TRUE(game->log().contains("VideoCount 40"));
}

TEST_F(CoinScreen, TheTopBarsVideoAddsAHundredToTheBalanceWhenTheRewardArrives) {
    openMenu({{"Cash", 7}});
    ASSERT_TRUE(test::press(game, "TopBar/Root/VideoCoinsButton"));
    ASSERT_EQ(ads.asked.back(), PlaceholderName::RewardedLocation1);
    // Set after the press, so the hundred must land on 500 and give 600; adding it to the balance
    // at the press would give 107.
    game->store().setInt("Cash", 500);
    ads.finish("incentivized_result_skipped");
    EXPECT_EQ(cash(), 500);
    ads.finish(kWatched);
    // A repeated result pays nothing until the button is pressed again. The next press opens a new
    // reward, which takes 600 to 700.
    ads.finish(kWatched);
    EXPECT_EQ(cash(), 600);
    EXPECT_TRUE(game->log().contains("You have been awarded with 100 Coins"));
    ASSERT_TRUE(test::press(game, "TopBar/Root/VideoCoinsButton"));
    ads.finish(kWatched);
    EXPECT_EQ(cash(), 700) << "the one callback serves the next video too";
}

TEST_F(CoinScreen, WithoutAnAdsManagerAVideoIsRefusedAndPaysNothing) {
    openMenu({{"Cash", 7}});
    // Must follow openMenu, which provides the adverts.
    ServiceSlot<AdvertService>::withdraw(ads);
    openScreen();
    ASSERT_TRUE(test::press(game, kScreen + "/Video/Button"));
    ASSERT_TRUE(test::press(game, "TopBar/Root/VideoCoinsButton"));
    EXPECT_EQ(cash(), 7);
    EXPECT_EQ(popup(), "Failed \nRewarded video not available, Try again later.");
    // The two buttons refuse in different places: the screen in its popup, the top bar in the log.
    // A count of 1 shows that the screen's refusal does not write the log line as well.
    EXPECT_EQ(game->log().count("Rewarded video not available, Try again later."), 1u) << "the top bar's";
}

TEST_F(CoinScreen, CloseAndBackHideTheScreen) {
    openMenu();
    openScreen();
    ASSERT_TRUE(test::press(game, kScreen + "/CloseButton"));
    EXPECT_FALSE(object(kScreen).activeInHierarchy());
    openScreen();
    // The key is pressed and released with a frame after each, so the game sees one complete
    // press.
    game->input().injectKey("Escape", true);
    game->frame(kFrame);
    game->input().injectKey("Escape", false);
    game->frame(kFrame);
    EXPECT_FALSE(object(kScreen).activeInHierarchy());
    EXPECT_TRUE(object("Canvas/MainMenuPanel").activeInHierarchy()) << "back closed the screen only";
}

}  // namespace
}  // namespace fl
