// The weapon shop of the main menu, reached as a player does (play, missions, next), and what it sends
// into the mission.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/AdvertService.h"
#include "core/ServiceSlot.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "shop/ItemSelectionManager.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/VideoAds.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kShop = "Canvas/ItemSelectionPanel";
const std::string kPurchase = kShop + "/Weapon/PurchaseButton";
const std::string kSelect = kShop + "/Weapon/SelectButton";
// The shipped table: entry i is weapon number i + 1.
constexpr int kPistol = 0, kKnife = 1, kCarbine = 2, kShotgun = 3, kRifle = 4;
const char* kNames[] = {"Pistol", "Knife", "Carbine", "Shotgun", "Rifle"};
constexpr int kCarbinePrice = 1200;

using Saved = test::SavedValues;

class WeaponShop : public ::testing::Test {
  protected:
    void openShop(const Saved& saved = {}) { ASSERT_TRUE(test::walkToWeaponShop(*game, saved)); }
    ItemSelectionManager& shop() { return *ItemSelectionManager::instance(); }
    void tile(int i) { ASSERT_TRUE(test::press(game, kShop + "/Tiles/Tile" + std::to_string(i))); }
    GameObject& object(const std::string& path) { return *game->world().findIncludingInactive(path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    int saved(const std::string& key) { return game->store().getInt(key, -1); }
    int cash() { return game->store().getInt("Cash", 0); }

    // Select, then the loading panel and the mission's first frames.
    PlayerWeapons& playSelected() {
        EXPECT_TRUE(test::press(game, kSelect));
        game->frame(kFrame);
        EXPECT_TRUE(test::press(game, "Canvas/GunMedicSelectionPanel/NextButton"));
        game.runSeconds(2.2);
        EXPECT_EQ(game->activeSceneName(), "GamePlay");
        game.runSeconds(2.5);
        return *game->world().find("CameraRig/MainCamera/Weapons")->getComponent<PlayerWeapons>();
    }

    test::GameEngine game{3};
};

TEST_F(WeaponShop, AFreshPlayerOwnsTheFirstWeaponAndSeesThePriceOfTheOthers) {
    openShop();
    EXPECT_EQ(saved("Selected_Gun"), 1);
    EXPECT_EQ(saved("Pistol"), 1);
    EXPECT_EQ(shop().current(), kPistol);
    EXPECT_TRUE(shown(kSelect));
    EXPECT_FALSE(shown(kPurchase));
    EXPECT_EQ(text(kShop + "/Coins/Value"), "0");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kNames[i]);
        tile(i);
        EXPECT_EQ(text(kShop + "/Tiles/Tile" + std::to_string(i) + "/Name"), kNames[i]);
        EXPECT_EQ(text(kShop + "/Weapon/Name"), kNames[i]);
        EXPECT_EQ(shown(kSelect), i == kPistol);
        EXPECT_EQ(shown(kPurchase), i != kPistol);
        EXPECT_TRUE(shown("ItemView/Guns/" + std::string(kNames[i])));
        EXPECT_TRUE(shown(kShop + "/Tiles/Tile" + std::to_string(i) + "/Selected"));
    }
    EXPECT_EQ(text(kShop + "/Tiles/Tile0/Status"), "OWNED");
    EXPECT_EQ(text(kShop + "/Tiles/Tile1/Status"), "300");
    EXPECT_TRUE(shown("ItemView/Camera"));
}

// A purchase charges once with enough coins, and not at all with one short, which opens the coin screen;
// a double click buys once and does not select.
TEST_F(WeaponShop, PurchasesChargeOnceOrNotAtAll) {
    const struct {
        const char* name;
        int cash;
        int clicks;
        bool bought;
        int cashAfter;
    } cases[] = {
        {"exactly the price", kCarbinePrice, 1, true, 0},
        {"one coin short", kCarbinePrice - 1, 1, false, kCarbinePrice - 1},
        {"a double click", kCarbinePrice + 5000, 2, true, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        openShop({{"Cash", c.cash}});
        tile(kCarbine);
        for (int k = 0; k < c.clicks; ++k) {
            // Both clicks land where the purchase button is drawn; the select button takes its place.
            const std::string at = shown(kPurchase) ? kPurchase : kSelect;
            test::press(game, at);
        }
        EXPECT_EQ(cash(), c.cashAfter);
        EXPECT_EQ(saved("Carbine"), c.bought ? 1 : -1);
        EXPECT_EQ(text(kShop + "/Tiles/Tile2/Status"), c.bought ? "OWNED" : std::to_string(kCarbinePrice));
        EXPECT_EQ(shown(kSelect), c.bought);
        EXPECT_FALSE(shown(kShop + "/SorryPanel"));
        EXPECT_EQ(shown("CashBundlesScreen/Root"), !c.bought) << "coins short open the coin screen";
        EXPECT_EQ(text(kShop + "/Coins/Value"), std::to_string(c.cashAfter));
        EXPECT_EQ(game->log().contains("Analytics event: weapon-3-purchased"), c.bought);
        EXPECT_TRUE(shown(kShop)) << "still in the shop";
        EXPECT_EQ(saved("SelectedItem"), -1);
    }
}

// Select stores the weapon only when it is owned, whatever tile was pressed or stepped to, and moves on.
TEST_F(WeaponShop, SelectStoresOnlyAnOwnedWeaponAndMovesOn) {
    const struct {
        const char* name;
        Saved owned;
        int tile;
        bool byArrows;
        int selectedItem;
        int selectedGun;
    } cases[] = {
        {"an owned tile", {{"Rifle", 1}}, kRifle, false, 5, 5},
        {"an owned tile reached with the arrows", {{"Rifle", 1}}, kRifle, true, 5, 5},
        {"the first weapon", {}, kPistol, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        openShop(c.owned);
        if (c.byArrows) {
            tile(kShotgun);  // pressed, but not bought
            ASSERT_TRUE(test::press(game, kShop + "/Arrows/Next"));
        } else {
            tile(c.tile);
        }
        ASSERT_EQ(shop().current(), c.tile);
        ASSERT_TRUE(test::press(game, kSelect));
        EXPECT_EQ(saved("SelectedItem"), c.selectedItem);
        EXPECT_EQ(saved("Selected_Gun"), c.selectedGun);
        EXPECT_TRUE(shown("Canvas/GunMedicSelectionPanel")) << "the grenades and medkits come next";
        EXPECT_FALSE(shown(kShop));
        EXPECT_FALSE(shown("ItemView/Camera"));
        EXPECT_TRUE(game->log().contains("Advert: interstitial ItemSelectNext"));
    }
    // An unowned weapon has no select button; Enter on it buys, and with no coins buys nothing.
    game.relaunch();
    game->store().deleteAll();
    openShop();
    tile(kShotgun);
    EXPECT_FALSE(shown(kSelect));
    shop().OnSelectBtnClick();
    EXPECT_EQ(saved("SelectedItem"), -1);
    EXPECT_EQ(saved("Selected_Gun"), 1);
}

TEST_F(WeaponShop, TheArrowsWrapAroundAndShowTheWholeTile) {
    openShop();
    const struct {
        const char* button;
        int from, to;
    } steps[] = {{"Prev", kPistol, kRifle}, {"Next", kRifle, kPistol}, {"Next", kPistol, kKnife}};
    for (const auto& s : steps) {
        ASSERT_EQ(shop().current(), s.from);
        ASSERT_TRUE(test::press(game, kShop + "/Arrows/" + s.button));
        EXPECT_EQ(shop().current(), s.to) << s.button;
        EXPECT_EQ(text(kShop + "/Weapon/Name"), kNames[s.to]);
        EXPECT_TRUE(shown(kShop + "/Tiles/Tile" + std::to_string(s.to) + "/Selected"));
        EXPECT_FALSE(shown(kShop + "/Tiles/Tile" + std::to_string(s.from) + "/Selected"));
        EXPECT_TRUE(shown("ItemView/Guns/" + std::string(kNames[s.to])));
        EXPECT_FALSE(shown("ItemView/Guns/" + std::string(kNames[s.from])));
    }
}

// The bars climb 0.03 a frame to the first step past the stat; a full bar ends full, an empty one at one
// step, and choosing again restarts each bar from 0.
TEST_F(WeaponShop, TheStatBarsClimbToTheirStatsAndRestartOnANewChoice) {
    openShop();
    tile(kKnife);  // damage 60, scope 0
    Image& damage = *object(kShop + "/Stats/Damage/Bar").getComponent<Image>();
    Image& scope = *object(kShop + "/Stats/Scope/Bar").getComponent<Image>();
    EXPECT_EQ(damage.fillAmount, 0.0f);
    EXPECT_EQ(text(kShop + "/Stats/Damage/Value"), "60 %");
    EXPECT_EQ(text(kShop + "/Stats/Scope/Value"), "0 %");
    game.runSeconds(10 * kFrame);
    EXPECT_NEAR(damage.fillAmount, 0.3f, 0.031f) << "still climbing";
    game.runSeconds(1.0);
    EXPECT_NEAR(damage.fillAmount, 0.63f, 0.0001f);
    EXPECT_NEAR(scope.fillAmount, 0.03f, 0.0001f);
    tile(kPistol);
    EXPECT_EQ(damage.fillAmount, 0.0f);
    game.runSeconds(1.0);
    EXPECT_NEAR(damage.fillAmount, 0.36f, 0.0001f);  // damage 35
}

TEST_F(WeaponShop, BackReturnsToTheLevelsOrTheModes) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        game.relaunch();
        game->store().deleteAll();
        openShop();
        game->store().setInt("SelectMode", mode);
        ASSERT_TRUE(test::press(game, kShop + "/Back"));
        EXPECT_FALSE(shown(kShop));
        EXPECT_FALSE(shown("ItemView/Camera"));
        EXPECT_EQ(saved("IsMainMenu"), 0);
        EXPECT_EQ(saved("IsItemSelection"), 1);
        EXPECT_EQ(shown("Canvas/LevelSelectionPanel"), mode == 0);
        if (mode != 0) {
            EXPECT_TRUE(shown("Canvas/ModePanel"));
        }
    }
}

// The video pays 100 on the total at the press, once, and only when watched; with no ads manager the
// button says no video is there.
TEST_F(WeaponShop, TheRewardedVideoPaysOnceAndOnlyWhenWatched) {
    openShop({{"Cash", 40}});
    ASSERT_TRUE(test::press(game, kShop + "/WatchVideo"));
    EXPECT_TRUE(shown(kShop + "/SorryPanel"));
    EXPECT_EQ(text(kShop + "/SorryPanel/Message"), "Rewarded video not available, Try again later.");
    EXPECT_EQ(cash(), 40);
    ASSERT_TRUE(test::press(game, kShop + "/SorryPanel/OkButton"));

    test::VideoAds ads;
    ServiceSlot<AdvertService>::provide(shop(), ads);
    game->store().setInt("Cash", 40);
    ASSERT_TRUE(test::press(game, kShop + "/WatchVideo"));
    ASSERT_TRUE(ads.pending);
    ads.finish("incentivized_result_skipped");
    EXPECT_EQ(cash(), 40);
    EXPECT_FALSE(shown(kShop + "/RewardPanel"));

    ASSERT_TRUE(test::press(game, kShop + "/WatchVideo"));
    game->store().setInt("Cash", 55);  // spent elsewhere while it played
    ads.finish("incentivized_result_complete");
    EXPECT_EQ(cash(), 140);
    EXPECT_EQ(text(kShop + "/Coins/Value"), "140");
    EXPECT_TRUE(shown(kShop + "/RewardPanel"));
    game->store().setInt("Cash", 10);
    ads.finish("incentivized_result_complete");  // a network that reports twice
    EXPECT_EQ(cash(), 10);
    game.runSeconds(2.6);
    EXPECT_FALSE(shown(kShop + "/RewardPanel"));
    EXPECT_TRUE(shown("ItemView/Camera"));
    ServiceSlot<AdvertService>::withdraw(ads);
}

// What was bought and selected is there after a restart, and the mission starts with it in hand; a fresh
// player's first mission starts with the first weapon.
TEST_F(WeaponShop, TheMissionStartsWithTheSelectedWeaponAndOnlyTheOwnedOnes) {
    openShop();
    PlayerWeapons& fresh = playSelected();
    EXPECT_EQ(fresh.currentNumber(), kPistol + 1);
    EXPECT_FALSE(fresh.weaponAt(kRifle + 1)->owned());

    game.relaunch();
    openShop({{"Cash", kCarbinePrice}});
    tile(kCarbine);
    ASSERT_TRUE(test::press(game, kPurchase));
    game.runSeconds(1.0);
    ASSERT_TRUE(test::press(game, kSelect));
    game.relaunch();
    openShop();
    EXPECT_EQ(shop().current(), kCarbine);
    EXPECT_TRUE(shown(kSelect));
    PlayerWeapons& bought = playSelected();
    EXPECT_EQ(bought.currentNumber(), kCarbine + 1);
    EXPECT_TRUE(bought.weaponAt(kPistol + 1)->owned());
    EXPECT_TRUE(bought.weaponAt(kCarbine + 1)->owned());
    EXPECT_FALSE(bought.weaponAt(kShotgun + 1)->owned());
    EXPECT_FALSE(bought.weaponAt(kRifle + 1)->owned());
}

}  // namespace
}  // namespace fl
