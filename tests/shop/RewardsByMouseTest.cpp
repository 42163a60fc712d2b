// The grenades and medkits, the coin screen and the daily rewards played by a person's pointer and keys
// through the X server, clicked where the game draws them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestEngine.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

const std::string kStock = "Canvas/GunMedicSelectionPanel/";
const std::string kCoins = "CashBundlesScreen/Root/";
const std::string kDaily = "Canvas/DailyRewards/Window/";

class RewardsByMouse : public test::WindowedGameTest {
  protected:
    // A save with the privacy notice already seen.
    void save(const std::vector<std::pair<std::string, int>>& values) {
        test::seedSave(data_.path(), values);
    }
    static auto showsText(std::string path, std::string words) {
        return [path = std::move(path), words = std::move(words)](const ShownState& s) {
            const auto* w = s.find(path);
            return w != nullptr && w->text == words;
        };
    }
    static auto gone(std::string path) {
        return [path = std::move(path)](const ShownState& s) { return s.find(path) == nullptr; };
    }
    static ::testing::AssertionResult toTheShop(WindowedGame& game) {
        for (const char* path : {"Canvas/MainMenuPanel/StartButton", "Canvas/ModePanel/Missions",
                                 "Canvas/LevelSelectionPanel/NextButton"}) {
            if (auto clicked = game.click(path); !clicked) {
                return clicked;
            }
        }
        return game.waitForWidget("Canvas/ItemSelectionPanel/Weapon/SelectButton");
    }

    test::TempDir data_;
};

// Bought after the shop with clicks, a coin short sends the player to the coin screen and back; in the
// mission the keys throw the grenade and use the medkit.
TEST_F(RewardsByMouse, GrenadesAndAMedkitAreBoughtByClicksAndSpentInTheMission) {
    save({{"Cash", 500}});
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(toTheShop(game));
    ASSERT_TRUE(game.click("Canvas/ItemSelectionPanel/Weapon/SelectButton"));
    ASSERT_TRUE(game.click(kStock + "BuyButton"));
    ASSERT_TRUE(game.waitUntil(showsText(kStock + "GrenadeStock/Value", "1"), "a grenade bought"));
    ASSERT_TRUE(game.click(kStock + "RightArrow"));
    ASSERT_TRUE(game.click(kStock + "BuyButton"));
    ASSERT_TRUE(game.waitUntil(showsText(kStock + "MedkitStock/Value", "1"), "a medkit bought"));
    ASSERT_TRUE(game.waitUntil(showsText(kStock + "Coins/Value", "0"), "the coins spent"));
    ASSERT_TRUE(game.click(kStock + "BuyButton"));  // nothing left to pay with
    ASSERT_TRUE(game.click(kCoins + "CloseButton"));
    ASSERT_TRUE(game.waitUntil(gone(kCoins + "CloseButton"), "the coin screen closed"));
    ASSERT_TRUE(game.click(kStock + "Back"));
    ASSERT_TRUE(game.click("Canvas/ItemSelectionPanel/Weapon/SelectButton"));
    ASSERT_TRUE(game.click(kStock + "NextButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) {
            const auto* grenades = s.find("Canvas/GamePlay/WeaponHud/Grenades");
            return s.scene == 2 && grenades != nullptr && grenades->text == "1";
        },
        "the mission with the grenade", 60));
    game.pause(2.0);  // the weapon in hand settles
    ASSERT_TRUE(game.key("g", true));
    game.pause(0.4);
    ASSERT_TRUE(game.key("g", false));
    ASSERT_TRUE(game.waitUntil(showsText("Canvas/GamePlay/WeaponHud/Grenades", "0"), "the grenade thrown"));
    ASSERT_TRUE(game.tap("m"));
    ASSERT_TRUE(game.waitUntil(showsText("Canvas/GamePlay/WeaponHud/Medkits", "0"), "the medkit used"));
    EXPECT_EQ(game.stop(), 0);
}

// The top bar's coin button opens the coin screen, its free coins come with a click and CLOSE shuts it;
// a weapon the coins do not reach opens it from the shop.
TEST_F(RewardsByMouse, TheCoinScreenOpensFromTheTopBarAndFromAPurchaseShortOfCoins) {
    save({});
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("TopBar/Root/CashPlusButton"));
    ASSERT_TRUE(game.click(kCoins + "Free/Button"));
    ASSERT_TRUE(game.waitUntil(showsText(kCoins + "Coins/Value", "1000"), "the free coins"));
    ASSERT_TRUE(game.waitUntil(showsText("TopBar/Root/Coins/Amount", "1000"), "the top bar's total"));
    ASSERT_TRUE(game.click(kCoins + "CloseButton"));
    ASSERT_TRUE(game.waitUntil(gone(kCoins + "CloseButton"), "the coin screen closed"));
    ASSERT_TRUE(toTheShop(game));
    ASSERT_TRUE(game.click("Canvas/ItemSelectionPanel/Tiles/Tile2"));  // 1200 coins
    ASSERT_TRUE(game.click("Canvas/ItemSelectionPanel/Weapon/PurchaseButton"));
    ASSERT_TRUE(game.waitForWidget(kCoins + "CloseButton"));
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(game.waitUntil(gone(kCoins + "CloseButton"), "back closed the coin screen"));
    ASSERT_TRUE(game.waitForWidget("Canvas/ItemSelectionPanel/Weapon/PurchaseButton"))
        << "the shop is where it was";
    EXPECT_EQ(game.stop(), 0);
}

// The first day's reward claimed by its tile, the prize closed, the countdown shown, and the window left
// by X; opened again, CLOSE leaves it.
TEST_F(RewardsByMouse, TheDailyRewardIsClaimedAndTheWindowLeftByClicks) {
    save({});
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/DailyRewardButton"));
    ASSERT_TRUE(game.click(kDaily + "Strip/Tiles/Day1"));
    ASSERT_TRUE(game.click(kDaily + "PrizePanel/Card/OkButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) {
            const auto* due = s.find(kDaily + "TimeDue");
            return due != nullptr && due->text.starts_with("Come back in 23:59:");
        },
        "the countdown to the next reward"));
    ASSERT_TRUE(game.waitUntil(showsText("TopBar/Root/Coins/Amount", "100"), "the first day's coins"));
    ASSERT_TRUE(game.click(kDaily + "CloseWindow"));
    ASSERT_TRUE(game.waitUntil(gone(kDaily + "CloseWindow"), "the window closed"));
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/DailyRewardButton"));
    ASSERT_TRUE(game.click(kDaily + "CloseButton"));
    ASSERT_TRUE(game.waitUntil(gone(kDaily + "CloseButton"), "the window closed again"));
    ASSERT_TRUE(game.waitForWidget("Canvas/MainMenuPanel/StartButton"));
    EXPECT_TRUE(game.log().find("DailyReward_Day_1") != std::string::npos);
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
}  // namespace fl
