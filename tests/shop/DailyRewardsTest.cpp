// The daily rewards of the shipped main menu on a clock the test sets: which day can be claimed after how
// long, the countdown, what a claim pays and saves, and the saved values and reward lists it must survive.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "shop/DailyRewardUI.h"
#include "shop/DailyRewards.h"
#include "shop/DailyRewardsInterface.h"
#include "shop/Reward.h"
#include "support/GameEngine.h"
#include "support/Press.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int64_t kSecond = LocalDateTime::kTicksPerSecond;
constexpr std::int64_t kHour = LocalDateTime::kTicksPerHour;
const std::string kWindow = "Canvas/DailyRewards/Window";
const std::string kTiles = kWindow + "/Strip/Tiles/Day";
const LocalDateTime kT0 = *LocalDateTime::fromLocal(2024, 5, 1, 10, 0, 0, 120);
constexpr int kDays = 7;  // the shipped cycle: coins on days 1 to 6, the shotgun on day 7

class DailyRewardsTest : public ::testing::Test {
  protected:
    // The game started at `now` over the save as it stands.
    void launch(LocalDateTime now) {
        game.relaunch();
        game->clock().set(now);
        game->store().setInt("OnlyOnce", 1);
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
    }
    void savedClaim(const std::string& when, int day) {
        game->store().setString("LastRewardTime", when);
        game->store().setInt("LastReward", day);
    }
    DailyRewards& rewards() { return *object("Canvas/DailyRewards").getComponent<DailyRewards>(); }
    DailyRewardsInterface& window() {
        return *object("Canvas/DailyRewards").getComponent<DailyRewardsInterface>();
    }
    DailyRewardUI& tile(int day) {
        return *object(kTiles + std::to_string(day)).getComponent<DailyRewardUI>();
    }
    GameObject& object(const std::string& path) { return *game->world().findIncludingInactive(path); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    int cash() { return game->store().getInt("Cash", 0); }
    void openWindow() { ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/DailyRewardButton")); }

    test::GameEngine game;
};

// Days since the last claim (of day 2) decide what can be claimed; the window says when the next comes.
TEST_F(DailyRewardsTest, TheTimeSinceTheLastClaimDecidesTheDay) {
    const struct {
        const char* name;
        std::optional<std::string> savedTime;
        int lastDay;
        std::int64_t elapsed;  // from the claim at T0 to the start of the game
        int available;
        const char* shown;  // the window's line under the tiles, a frame after the start
        const char* logged;
    } cases[] = {
        {"first launch", std::nullopt, 0, 0, 1, "You can claim your reward!", nullptr},
        {"0 h", roundTripText(kT0), 2, 0, 0, "Come back in 23:59:59 for your next reward",
         " Last claim was 0"},
        {"23:59:59", roundTripText(kT0), 2, 24 * kHour - kSecond, 0,
         "Come back in 00:00:00 for your next reward", " Last claim was 23 hours ago."},
        {"24 h", roundTripText(kT0), 2, 24 * kHour, 3, "You can claim your reward!",
         " Player can claim prize 3"},
        {"47 h", roundTripText(kT0), 2, 47 * kHour, 3, "You can claim your reward!",
         " Player can claim prize 3"},
        {"48 h", roundTripText(kT0), 2, 48 * kHour, 1, "You can claim your reward!", " Prize reset "},
        {"the last day, 24 h later", roundTripText(kT0), kDays, 24 * kHour, 1, "You can claim your reward!",
         nullptr},
        {"clock turned back 25 h", roundTripText(kT0), 2, -25 * kHour, 3, "You can claim your reward!",
         "dated after the device's clock"},
        {"clock turned back 1 h", roundTripText(kT0), 2, -kHour, 0,
         "Come back in 24:59:59 for your next reward", "dated after the device's clock"},
        {"another time zone", "2024-05-01T08:00:00Z", 2, 24 * kHour, 3, "You can claim your reward!",
         nullptr},
        {"corrupted text", "2024-05-01T10:0O:00", 2, 24 * kHour, 1, "You can claim your reward!",
         "cannot be read"},
        {"a list shortened since", roundTripText(kT0), 9, 24 * kHour, 1, "You can claim your reward!",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->store().deleteAll();
        if (c.savedTime) {
            savedClaim(*c.savedTime, c.lastDay);
        }
        launch(kT0.plusTicks(c.elapsed));
        EXPECT_EQ(rewards().availableReward(), c.available);
        EXPECT_EQ(text(kWindow + "/TimeDue"), c.shown);
        EXPECT_FALSE(shown(kWindow)) << "the window waits for the menu to open it";
        if (c.logged != nullptr) {
            EXPECT_TRUE(game->log().contains(c.logged));
        }
        for (int day = 1; day <= kDays; ++day) {
            const DailyRewardState expected = day == c.available ? DailyRewardState::UNCLAIMED_AVAILABLE
                                              : day > rewards().lastReward()
                                                  ? DailyRewardState::UNCLAIMED_UNAVAILABLE
                                                  : DailyRewardState::CLAIMED;
            EXPECT_EQ(tile(day).shownState(), expected) << "day " << day;
            EXPECT_EQ(object(kTiles + std::to_string(day)).getComponent<Button>()->interactable,
                      day == c.available);
        }
    }
}

// A first claim by the tile: the coins once, the day and time saved, the prize shown, the analytics event
// with the day, then the countdown; a second press in the same frame pays nothing.
TEST_F(DailyRewardsTest, AClaimPaysOnceSavesTheDayAndCountsDownToTheNext) {
    game->store().setInt("Cash", 50);
    launch(kT0);
    openWindow();
    ASSERT_TRUE(shown(kWindow));
    EXPECT_FALSE(shown(kWindow + "/CloseButton")) << "a reward waits";
    ASSERT_TRUE(test::press(game, kTiles + "1"));
    EXPECT_FALSE(test::press(game, kTiles + "1")) << "the claimed tile takes no second press";
    window().ClaimReward();  // and a claim made past the button pays nothing either
    EXPECT_TRUE(game->log().contains(DailyRewards::kTwiceError));
    EXPECT_EQ(cash(), 150);
    EXPECT_EQ(game->store().getInt("LastReward", -1), 1);
    EXPECT_EQ(game->store().getInt("DebugTime", -1), 0);
    const auto claimed = parseRoundTripText(game->store().getString("LastRewardTime", ""), 0);
    ASSERT_TRUE(claimed);
    EXPECT_GE(*claimed, kT0);
    EXPECT_LT(*claimed, kT0.plusTicks(kSecond));
    EXPECT_EQ(game->log().count("Analytics event: DailyReward_Day_1"), 1u);
    EXPECT_TRUE(shown(kWindow + "/PrizePanel"));
    EXPECT_EQ(text(kWindow + "/PrizePanel/Card/Title"), "Congratulation !  You got 100 Coins!");
    EXPECT_EQ(text(kWindow + "/PrizePanel/Card/Reward"), "You got 100 Coins!");
    EXPECT_EQ(tile(1).shownState(), DailyRewardState::CLAIMED);
    ASSERT_TRUE(test::press(game, kWindow + "/PrizePanel/Card/OkButton"));
    game.runSeconds(2.0);
    EXPECT_EQ(text(kWindow + "/TimeDue"), "Come back in 23:59:57 for your next reward");
    EXPECT_TRUE(shown(kWindow + "/CloseButton"));
    ASSERT_TRUE(test::press(game, kWindow + "/CloseButton"));
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(cash(), 150);
}

// The countdown runs on with the frames, the window closed or not, and reaching zero offers the next day.
TEST_F(DailyRewardsTest, TheNextDayComesWhenTheCountdownEnds) {
    savedClaim(roundTripText(kT0), 1);
    launch(kT0.plusTicks(24 * kHour - 3 * kSecond / 2));
    openWindow();
    EXPECT_EQ(text(kWindow + "/TimeDue"), "Come back in 00:00:01 for your next reward");
    EXPECT_EQ(rewards().availableReward(), 0);
    game.runSeconds(2.0);
    EXPECT_TRUE(window().readyToClaimNow());
    EXPECT_EQ(rewards().availableReward(), 2);
    EXPECT_FALSE(shown(kWindow)) << "the window closes itself when a reward falls due";
    openWindow();
    ASSERT_TRUE(test::press(game, kTiles + "2"));
    EXPECT_EQ(cash(), 200);
    EXPECT_TRUE(game->log().contains("Analytics event: DailyReward_Day_2"));
}

// A prize that is not coins writes its key; the prize panel names it.
TEST_F(DailyRewardsTest, ALastDayThatIsNotCoinsWritesItsKey) {
    savedClaim(roundTripText(kT0), kDays - 1);
    launch(kT0.plusTicks(30 * kHour));
    openWindow();
    ASSERT_TRUE(test::press(game, kTiles + std::to_string(kDays)));
    EXPECT_EQ(game->store().getInt("Shotgun", 0), 1);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(text(kWindow + "/PrizePanel/Card/Title"), "Congratulation !  You got Shotgun!");
    EXPECT_EQ(text(kWindow + "/PrizePanel/Card/Reward"), "Congratulation !  You got Shotgun!");
}

// Lists and saves the rewards cannot use: a defined result and a log line, never a payment.
TEST_F(DailyRewardsTest, RewardsThatCannotBeGrantedGrantNothing) {
    const struct {
        const char* name;
        Reward prize;
    } cases[] = {
        {"coins taken away", {"Coins", 100, "Cash", -100, ""}},
        {"no key", {"Coins", 100, "", 100, ""}},
        {"the rewards' own key", {"Days", 1, "LastReward", 5, ""}},
        {"a key with a control character", {"Gift", 1, "Item\n1", 1, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->store().deleteAll();
        game->store().setInt("Cash", 10);
        launch(kT0);
        rewards().setRewards({c.prize});
        EXPECT_TRUE(game->log().contains("cannot be granted"));
        rewards().CheckRewards();
        rewards().ClaimPrize();
        EXPECT_EQ(cash(), 10);
        EXPECT_TRUE(game->log().contains("day 1 grants nothing"));
        EXPECT_EQ(game->store().getInt("LastReward", -1), 1) << "the day is used up all the same";
    }
    game->store().deleteAll();
    launch(kT0);
    rewards().setRewards({});
    EXPECT_TRUE(game->log().contains("no rewards are configured"));
    rewards().CheckRewards();
    EXPECT_EQ(rewards().availableReward(), 0);
    rewards().ClaimPrize();
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(game->store().hasKey("LastRewardTime"));
}

TEST_F(DailyRewardsTest, ASavedDayOfAnotherTypeOrBelowZeroCountsAsNone) {
    for (const bool asText : {true, false}) {
        game->store().deleteAll();
        game->store().setString("LastRewardTime", roundTripText(kT0));
        if (asText) {
            game->store().setString("LastReward", "three");
        } else {
            game->store().setInt("LastReward", -4);
        }
        launch(kT0.plusTicks(25 * kHour));
        EXPECT_EQ(rewards().lastReward(), 0);
        EXPECT_EQ(rewards().availableReward(), 1);
        EXPECT_TRUE(game->log().contains("Saved count LastReward"));
    }
}

}  // namespace
}  // namespace fl
