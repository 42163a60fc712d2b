// The grenades and medkits after the weapon shop: what a purchase costs and stores, what a restart keeps,
// and the mission spending what was bought.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "shop/GernadeMedicSelection.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Works the menu's grenade and medkit panel through its buttons and keys, then compares the saved
// counts and coins, the texts on the panel and which screens are showing. The fixture's tests
// reach the panel with openPanel, which takes the save and walks the menu; one test builds a bare
// scene instead and calls the panel's methods directly. A relaunch keeps the store: the restart
// test depends on that, and the loop over cases has to clear it.
constexpr float kFrame = 1.0f / 60.0f;
const std::string kPanel = "Canvas/GunMedicSelectionPanel";
constexpr int kGrenadePrice = 200, kMedkitPrice = 300;  // the shipped prices

using Saved = test::SavedValues;

class Stocks : public ::testing::Test {
  protected:
    // The menu's way in: play, missions, next, the weapon shop's select.
    void openPanel(const Saved& saved = {}) {
        // A failed ASSERT leaves only this function, not the test that called it, so a walk that
        // breaks here also brings later failures in the caller.
        ASSERT_TRUE(test::walkToWeaponShop(*game, saved));
        ASSERT_TRUE(test::press(game, "Canvas/ItemSelectionPanel/Weapon/SelectButton"));
        game->frame(kFrame);
        ASSERT_TRUE(shown(kPanel));
    }
    // The path must name an existing object, as the pointer is dereferenced at once. Inactive
    // objects are found too, which lets text() read a row the panel is hiding.
    GameObject& object(const std::string& path) { return *game->world().findIncludingInactive(path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    // A default of -1 tells a key that was never written from a saved 0.
    int saved(const std::string& key) { return game->store().getInt(key, -1); }

    test::GameEngine game;
};

// Both sides of each price: 200 coins buy a grenade and leave 0, while 199 buy nothing, stay 199
// and bring up the coin screen.
TEST_F(Stocks, APurchaseTakesThePriceAndAddsOneOrOpensTheCoinScreen) {
    const struct {
        const char* name;
        bool medkit;
        int cash;
        bool bought;
    } cases[] = {
        {"a grenade for exactly its price", false, kGrenadePrice, true},
        {"a grenade one coin short", false, kGrenadePrice - 1, false},
        {"a medkit for exactly its price", true, kMedkitPrice, true},
        {"a medkit one coin short", true, kMedkitPrice - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        // The two stocks start at different numbers, so a purchase added to the wrong one shows in
        // the checks.
        openPanel({{"Cash", c.cash}, {"TotalGernades", 2}, {"TotalMedicKits", 5}});
        // The panel opens on the grenade; one step right brings the medkit.
        if (c.medkit) {
            ASSERT_TRUE(test::press(game, kPanel + "/RightArrow"));
        }
        EXPECT_EQ(text(kPanel + "/Price/Value"), std::to_string(c.medkit ? kMedkitPrice : kGrenadePrice));
        ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
        game->frame(kFrame);
        // Only the item on show may grow: a medkit bought gives 2 grenades and 6 medkits, a failed
        // purchase leaves 2 and 5.
        const int grenades = 2 + (c.bought && !c.medkit ? 1 : 0);
        const int medkits = 5 + (c.bought && c.medkit ? 1 : 0);
        EXPECT_EQ(saved("TotalGernades"), grenades);
        EXPECT_EQ(saved("TotalMedicKits"), medkits);
        EXPECT_EQ(saved("Cash"), c.bought ? 0 : c.cash);
        EXPECT_EQ(text(kPanel + "/GrenadeStock/Value"), std::to_string(grenades));
        EXPECT_EQ(text(kPanel + "/MedkitStock/Value"), std::to_string(medkits));
        // Both stock texts are kept current, but only the row of the item on show is visible.
        EXPECT_EQ(shown(kPanel + "/GrenadeStock"), !c.medkit);
        EXPECT_EQ(shown(kPanel + "/MedkitStock"), c.medkit);
        EXPECT_EQ(text(kPanel + "/Coins/Value"), std::to_string(c.bought ? 0 : c.cash));
        EXPECT_EQ(shown("CashBundlesScreen/Root"), !c.bought) << "coins short open the coin screen";
    }
}

// Each press buys one, the store and not the panel's first reading counting; a restart shows what was
// bought.
TEST_F(Stocks, PurchasesAddUpAndARestartKeepsThem) {
    openPanel({{"Cash", 1000}});
    ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
    ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
    // Two presses have saved 2 by now. Writing 7 behind the panel's back makes the next press save
    // 8; a panel adding to its own count would save 3.
    game->store().setInt("TotalGernades", 7);  // spent or given elsewhere meanwhile
    ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
    EXPECT_EQ(saved("TotalGernades"), 8);
    EXPECT_EQ(saved("Cash"), 1000 - 3 * kGrenadePrice);
    game.relaunch();
    // Nothing is seeded this time, so the 8 read below can only come from what the store kept.
    openPanel();
    EXPECT_EQ(text(kPanel + "/GrenadeStock/Value"), "8");
    ASSERT_TRUE(test::press(game, kPanel + "/RightArrow"));
    EXPECT_EQ(text(kPanel + "/MedkitStock/Value"), "0");
    ASSERT_TRUE(test::press(game, kPanel + "/Back"));
    EXPECT_TRUE(shown("Canvas/ItemSelectionPanel"));
    EXPECT_FALSE(shown(kPanel));
}

TEST_F(Stocks, ASavedStockOfAnotherTypeOrBelowZeroReadsAsNone) {
    // A string under a key that is read as a number. Like the -3 medkits below, it has to count as
    // 0 and leave a line in the log.
    game->store().setString("TotalGernades", "lots");
    openPanel({{"Cash", kGrenadePrice}, {"TotalMedicKits", -3}});
    EXPECT_EQ(text(kPanel + "/GrenadeStock/Value"), "0");
    EXPECT_EQ(text(kPanel + "/MedkitStock/Value"), "0");
    EXPECT_TRUE(game->log().contains("Saved count TotalGernades"));
    EXPECT_TRUE(game->log().contains("Saved count TotalMedicKits"));
    ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
    // Counting starts again from 0, so the purchase replaces the unusable value with 1.
    EXPECT_EQ(saved("TotalGernades"), 1);
    EXPECT_EQ(saved("Cash"), 0);
}

// Enter takes the shop's SELECT and the same press does not run on into the mission; the arrows, Space,
// back and Enter then work the panel.
TEST_F(Stocks, TheKeysWorkThePanel) {
    openPanel({{"Cash", 1000}});
    // The panel was opened with a button press; going back to the shop lets Enter open it this
    // time.
    ASSERT_TRUE(test::press(game, kPanel + "/Back"));
    // Down for one frame and up for one frame, so that two taps of the same key in a row are two
    // separate presses.
    const auto tap = [&](const char* key) {
        game->input().injectKey(key, true);
        game->frame(kFrame);
        game->input().injectKey(key, false);
        game->frame(kFrame);
    };
    tap("Return");
    ASSERT_TRUE(shown(kPanel));
    // Half a second is left for the Enter that opened the panel to wrongly trigger its NEXT as
    // well.
    game.runSeconds(0.5);
    EXPECT_FALSE(shown("Canvas/LoadingScreenObj"));
    tap("Right");
    EXPECT_EQ(text(kPanel + "/Price/Value"), std::to_string(kMedkitPrice));
    tap("Space");
    EXPECT_EQ(saved("TotalMedicKits"), 1);
    tap("Left");
    EXPECT_EQ(text(kPanel + "/Price/Value"), std::to_string(kGrenadePrice));
    tap("Escape");
    EXPECT_FALSE(shown(kPanel));
    EXPECT_TRUE(shown("Canvas/ItemSelectionPanel"));
    // Two presses are needed from the shop: the first selects the weapon and opens the panel, the
    // second starts the mission.
    tap("Return");
    tap("Return");
    EXPECT_TRUE(shown("Canvas/LoadingScreenObj"));
}

TEST(StockPrices, APriceBelowZeroIsNotForSale) {
    // The scene has the panel component alone, with no buttons to press, so the test calls BuyItem
    // and RightArrow itself.
    const char* scene = R"({"name": "S", "objects": [{"name": "Panel", "components": [
        {"type": "GernadeMedicSelection", "gernadePrice": -50, "medicKitPrice": 10}]}]})";
    test::TestEngine engine({{0, scene}}, registerGameTypes);
    engine->store().setInt("Cash", 100);
    ASSERT_FALSE(engine->loadSceneNow(0));
    engine->frame(kFrame);
    EXPECT_TRUE(engine->log().contains("the grenade price -50 is below 0"));
    GernadeMedicSelection& panel = *engine->world().find("Panel")->getComponent<GernadeMedicSelection>();
    panel.BuyItem();
    // Charging -50 would have raised the coins to 150. They stay at 100 and no grenade count is
    // written.
    EXPECT_EQ(engine->store().getInt("Cash", 0), 100);
    EXPECT_FALSE(engine->store().hasKey("TotalGernades"));
    panel.RightArrow();
    panel.BuyItem();
    // A bad grenade price does not block the medkit, which costs 10 and leaves 90.
    EXPECT_EQ(engine->store().getInt("Cash", 0), 90);
    EXPECT_EQ(engine->store().getInt("TotalMedicKits", 0), 1);
}

// What the menu sold is what the mission has: a grenade thrown and a medkit used each take one.
TEST_F(Stocks, WhatWasBoughtIsSpentInTheMission) {
    // 500 coins, exactly enough for one of each.
    openPanel({{"Cash", kGrenadePrice + kMedkitPrice}});
    ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
    ASSERT_TRUE(test::press(game, kPanel + "/RightArrow"));
    ASSERT_TRUE(test::press(game, kPanel + "/BuyButton"));
    ASSERT_TRUE(test::press(game, kPanel + "/NextButton"));
    EXPECT_TRUE(shown("Canvas/LoadingScreenObj"));
    game.runSeconds(2.2);
    ASSERT_EQ(game->activeSceneName(), "GamePlay");
    game.runSeconds(2.5);
    EXPECT_EQ(text("Canvas/GamePlay/WeaponHud/Medkits"), "1");
    // The button is held for half a second and then released, and three more seconds run before
    // the saved count is read.
    game->input().setButton("Throw Grenade", true);
    game.runSeconds(0.5);
    game->input().setButton("Throw Grenade", false);
    game.runSeconds(3.0);
    EXPECT_EQ(saved("TotalGernades"), 0) << "the grenade was thrown";
    game->input().setButton("Use Medkit", true);
    game->frame(kFrame);
    game->input().setButton("Use Medkit", false);
    game->frame(kFrame);
    EXPECT_EQ(saved("TotalMedicKits"), 0);
    EXPECT_EQ(text("Canvas/GamePlay/WeaponHud/Medkits"), "0");
}

}  // namespace
}  // namespace fl
