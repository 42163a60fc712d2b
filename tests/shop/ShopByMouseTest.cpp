// The weapon shop and the talents played by a person's pointer through the X server, clicked where the game
// draws them.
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

const std::string kShop = "Canvas/ItemSelectionPanel/";
const std::string kStock = "Canvas/GunMedicSelectionPanel/";

class ShopByMouse : public test::WindowedGameTest {
  protected:
    // A save with coins to spend, the privacy notice already seen.
    void save(const std::vector<std::pair<std::string, int>>& values) {
        test::seedSave(data_.path(), values);
    }
    static bool holds(const ShownState& s, const std::string& weapon) {
        return s.scene == 2 && s.textContaining(weapon) != nullptr;
    }

    test::TempDir data_;
};

TEST_F(ShopByMouse, AWeaponBoughtAndSelectedIsInHandWhenTheMissionStarts) {
    save({{"Cash", 1500}});
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Missions"));
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/NextButton"));
    ASSERT_TRUE(game.waitForWidget(kShop + "Weapon/SelectButton")) << "the pistol is owned from the start";
    ASSERT_TRUE(game.click(kShop + "Tiles/Tile2"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.textContaining("Carbine") != nullptr; },
                               "the carbine on show"));
    ASSERT_TRUE(game.click(kShop + "Weapon/PurchaseButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) {
            const auto* coins = s.find("Canvas/ItemSelectionPanel/Coins/Value");
            return coins != nullptr && coins->text == "300";
        },
        "the balance after the purchase"));
    game.pause(0.5);  // a second click sooner would be the rest of a double click on PURCHASE
    ASSERT_TRUE(game.click(kShop + "Weapon/SelectButton"));
    ASSERT_TRUE(game.click(kStock + "NextButton"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return holds(s, "Carbine"); },
                               "the mission with the carbine in hand", 120));
    EXPECT_EQ(game.stop(), 0);
}

// A fresh player wins the first mission, spends its coins on a talent and a weapon, and starts the next
// mission holding that weapon. The won mission is left with Escape, its panel's way back.
TEST_F(ShopByMouse, AFreshPlayerSpendsAWinOnATalentAndAWeaponAndPlaysWithIt) {
    // What the splash screen's first-run set-up leaves: the first level open.
    save({{"isPlayedFirstTimeKey", 1},
          {"0Complete_Level", 1},
          {"UnlockedEnvironment0", 1},
          {"OnceEnvironment0", 1}});
    WindowedGame game(server(), {"--scene", "1", "--autokill", "0.5", "--seconds", "900"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Missions"));
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/NextButton"));
    ASSERT_TRUE(game.click(kShop + "Weapon/SelectButton"));
    ASSERT_TRUE(game.click(kStock + "NextButton"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return holds(s, "Pistol"); },
                               "the first mission with the pistol in hand", 120));
    ASSERT_TRUE(game.waitForWidget("Canvas/RateUsPanel/Stars/LaterButton", 120));
    ASSERT_TRUE(game.click("Canvas/RateUsPanel/Stars/LaterButton"));  // a first win asks for a rating
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) { return s.find("Canvas/RateUsPanel/Stars/LaterButton") == nullptr; },
        "the rating closes"));
    ASSERT_TRUE(game.click("Canvas/CompletePanel/HomeButton"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 1; }, "the main menu", 60));

    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/TalentsButton"));
    ASSERT_TRUE(game.click("Canvas/TalentsPanel/Upgrade/UpgradeButton"));
    ASSERT_TRUE(game.click("Canvas/TalentsPanel/Popup/CloseButton"));
    ASSERT_TRUE(game.click("Canvas/TalentsPanel/Back"));

    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Missions"));
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/Levels/Level1"));  // opened by the win
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/NextButton"));
    ASSERT_TRUE(game.click(kShop + "Tiles/Tile2"));
    ASSERT_TRUE(game.click(kShop + "Weapon/PurchaseButton"));
    game.pause(0.5);
    ASSERT_TRUE(game.click(kShop + "Weapon/SelectButton"));
    ASSERT_TRUE(game.click(kStock + "NextButton"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return holds(s, "Carbine"); },
                               "the next mission with the carbine in hand", 120));
    ASSERT_TRUE(game.waitForLog("Episode-1-level-2-play"));
    ASSERT_TRUE(game.waitForLog("Talents_"));
    EXPECT_EQ(game.stop(), 0);
}

// The talents: an upgrade is bought with a click, the roulette runs, the popup closes with the next click
// anywhere, and BACK leaves the panel.
TEST_F(ShopByMouse, ATalentIsBoughtAndThePanelLeftByClicks) {
    save({{"Cash", 1000}});
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/TalentsButton"));
    ASSERT_TRUE(game.click("Canvas/TalentsPanel/Upgrade/UpgradeButton"));
    ASSERT_TRUE(game.waitForWidget("Canvas/TalentsPanel/Popup/CloseButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) {
            const auto* coins = s.find("Canvas/TalentsPanel/Coins/Value");
            return coins != nullptr && coins->text == "700";
        },
        "the balance after the upgrade"));
    game.clickAt(40, 360);  // anywhere
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) { return s.find("Canvas/TalentsPanel/Popup/CloseButton") == nullptr; },
        "the popup closed"));
    ASSERT_TRUE(game.click("Canvas/TalentsPanel/Back"));
    ASSERT_TRUE(game.waitForWidget("Canvas/MainMenuPanel/StartButton"));
    EXPECT_EQ(game.stop(), 0);
}

}  // namespace
}  // namespace fl
