// The talents panel of the main menu, played through its buttons over a saved state.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "shop/TalentsManager.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Presses the talents panel's upgrade button over a seeded save and follows one purchase through:
// coins checked, a roulette of timed draws, coins checked again, then the price taken and the
// talent it stopped on raised a level. Results are read from the store, the panel's texts, the
// recorded sounds and the log. The roulette advances only as game time runs, so a test has to call
// roll() or runSeconds before it looks for an outcome. The last test swaps the real menu for a
// small scene with faulty data.
constexpr float kFrame = 1.0f / 60.0f;
const std::string kPanel = "Canvas/TalentsPanel";
const std::string kUpgrade = kPanel + "/Upgrade/UpgradeButton";
const char* kNotEnough = "Popup: Failed: You have Not Enough Coins for Upgarde";
constexpr int kFirstPrice = 300;
// A saved PriceIndex of 24 means every step is sold, and 23 leaves one to buy.
constexpr int kPriceSteps = 24;

using Saved = std::vector<std::pair<std::string, int>>;

// Talent 0 gives "ItemUnlocked_0_LvlNumber_". The trailing underscore belongs to the saved key,
// and the part before "_LvlNumber_" is itself the key that marks the talent unlocked.
std::string levelKey(int talent) {
    return "ItemUnlocked_" + std::to_string(talent) + "_LvlNumber_";
}

// Every talent but `open` at the top level, `open` at `level`.
Saved allFullBut(int open, int level) {
    // The open talent is marked unlocked as well, even at level 0. Passing kMaxLevel as the level
    // leaves no talent open at all.
    Saved saved;
    for (int t = 0; t < TalentsManager::kTalents; ++t) {
        saved.emplace_back("ItemUnlocked_" + std::to_string(t), 1);
        saved.emplace_back(levelKey(t), t == open ? level : TalentsManager::kMaxLevel);
    }
    return saved;
}

class Talents : public ::testing::Test {
  protected:
    void open(const Saved& saved = {}) {
        // Saved values go in before the menu loads, so they are in place whenever the panel first
        // reads them.
        for (const auto& [key, value] : saved) {
            game->store().setInt(key, value);
        }
        game->store().setInt("OnlyOnce", 1);  // the privacy notice was seen
        // loadSceneNow gives back something true on failure, hence ASSERT_FALSE for a scene that
        // must load.
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
        ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/TalentsButton"));
        game->frame(kFrame);
    }

    TalentsManager& panel() {
        return *game->world().findIncludingInactive(kPanel)->getComponent<TalentsManager>();
    }
    std::string text(const std::string& path) {
        return game->world().findIncludingInactive(kPanel + "/" + path)->getComponent<Text>()->text;
    }
    bool shown(const std::string& path) {
        // An object that does not exist counts as not shown, so an EXPECT_FALSE on a mistyped path
        // would pass too.
        const GameObject* o = game->world().findIncludingInactive(kPanel + "/" + path);
        return o != nullptr && o->activeInHierarchy();
    }
    bool upgradeOpen() { return game->world().find(kUpgrade)->getComponent<Button>()->interactable; }
    int saved(const std::string& key) { return game->store().getInt(key, -1); }
    int cash() { return game->store().getInt("Cash", 0); }
    // Counts the clicks recorded so far, so a test takes a reading before the press and compares
    // the difference.
    std::size_t ticks() {
        return game->system<AudioSystem>()->recorder().count(AudioEventKind::OneShot, "click");
    }
    // The roulette: 19 steps of 0.1 s of game time, and a frame to spare.
    void roll() {
        // 19 * 0.1 + 0.05 = 1.95 seconds, just past the last draw at 1.9.
        game.runSeconds(TalentsManager::kRouletteDraws * TalentsManager::kRouletteStepSeconds + 0.05);
    }

    test::GameEngine game{7};
};

TEST_F(Talents, AFreshPlayerSeesTheFirstPriceEveryTalentLockedAndTheCoins) {
    open({{"Cash", 250}});
    EXPECT_EQ(text("Upgrade/Price"), std::to_string(kFirstPrice));
    EXPECT_EQ(text("Count"), "Upgraded  0  times");
    EXPECT_EQ(text("Combat/Value"), "0");
    EXPECT_EQ(text("Coins/Value"), "250");
    for (int t = 0; t < TalentsManager::kTalents; ++t) {
        EXPECT_TRUE(shown("Tiles/Talent" + std::to_string(t) + "/Lock")) << t;
        EXPECT_EQ(text("Tiles/Talent" + std::to_string(t) + "/Level"), "Lvl 0") << t;
    }
    // 250 coins do not reach the price of 300, yet the button stays open: being short is answered
    // at the press, not by disabling the button.
    EXPECT_TRUE(upgradeOpen());
}

// Coins are checked at the press and again after the roulette; a failed check changes nothing and never
// leaves the button dead.
TEST_F(Talents, TooFewCoinsChangeNothingAtThePressOrAfterTheRoulette) {
    // The first case has 299 coins and fails at the press. The second passes the press with 300
    // and has 299 when the roulette ends, so it fails at the later check.
    const struct {
        const char* name;
        int cash;
        int spentDuringRoll;
    } cases[] = {{"one coin short", kFirstPrice - 1, 0}, {"spent while it rolled", kFirstPrice, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        open({{"Cash", c.cash}});
        ASSERT_TRUE(test::press(game, kUpgrade));
        // For the first case this writes the same 299 again; only the second loses a coin.
        game->store().setInt("Cash", c.cash - c.spentDuringRoll);
        roll();
        EXPECT_TRUE(game->log().contains(kNotEnough));
        EXPECT_EQ(cash(), c.cash - c.spentDuringRoll);
        // -1 shows that the key was never written, which is stricter than finding a 0 there.
        EXPECT_EQ(saved("PriceIndex"), -1);
        EXPECT_EQ(saved("CombatValue"), -1);
        for (int t = 0; t < TalentsManager::kTalents; ++t) {
            EXPECT_EQ(saved(levelKey(t)), -1) << t;
        }
        EXPECT_TRUE(upgradeOpen());
        EXPECT_FALSE(shown("Popup"));
    }
}

TEST_F(Talents, AnUpgradeRollsNineteenTicksOnGameTimeThenChargesAndRaisesTheTalentItStopsOn) {
    open({{"Cash", 350}});
    const std::size_t ticksBefore = ticks();
    ASSERT_TRUE(test::press(game, kUpgrade));
    EXPECT_FALSE(upgradeOpen());
    EXPECT_FALSE(test::press(game, kUpgrade)) << "a second press while it rolls";

    // Five seconds pass with game time stopped, far more than a whole roulette takes, and no tick
    // may sound.
    game->time().setTimeScale(0.0f);
    game.runSeconds(5.0);
    EXPECT_EQ(ticks() - ticksBefore, 0u) << "a stopped game holds the roulette";
    game->time().setTimeScale(1.0f);
    // At 1.8 seconds the 19th draw is still to come, so the coins are untouched; the 0.15 below
    // brings the total to 1.95 and past it.
    game.runSeconds(1.8);
    EXPECT_EQ(cash(), 350) << "nothing is charged before the last tick";
    EXPECT_TRUE(panel().rolling());
    game.runSeconds(0.15);

    // Read only once the roulette has ended, when the number is the talent that was raised. Every
    // check below follows from it, so the test does not depend on which talent the seed picks.
    const int t = panel().randomNumber();
    const std::string tile = "Tiles/Talent" + std::to_string(t);
    EXPECT_EQ(ticks() - ticksBefore, 19u);
    EXPECT_EQ(cash(), 50);
    EXPECT_EQ(saved("PriceIndex"), 1);
    EXPECT_EQ(saved("ItemUnlocked_" + std::to_string(t)), 1);
    EXPECT_EQ(saved(levelKey(t)), 1);
    EXPECT_EQ(saved("CombatValue"), 10);
    EXPECT_EQ(text(tile + "/Level"), "Lvl 1");
    EXPECT_FALSE(shown(tile + "/Lock"));
    // Without this check, two empty texts would satisfy the comparison with the tile's name.
    EXPECT_FALSE(text("Popup/Title").empty());
    EXPECT_EQ(text(tile + "/Name"), text("Popup/Title"));
    EXPECT_EQ(text("Upgrade/Price"), "400");
    EXPECT_EQ(text("Count"), "Upgraded  1  times");
    EXPECT_EQ(text("Combat/Value"), "10");
    EXPECT_EQ(text("Coins/Value"), "50");
    EXPECT_TRUE(upgradeOpen());
    EXPECT_TRUE(shown("Popup"));
    // The popup's "Now" is the level just reached, so it reads 1 with 2 to come, and combat 10
    // with 20 to come.
    EXPECT_EQ(text("Popup/Level/Now"), "1");
    EXPECT_EQ(text("Popup/Level/Next"), "2");
    EXPECT_EQ(text("Popup/Bonus/Now"), "+ 0%");
    EXPECT_EQ(text("Popup/Combat/Now"), "10");
    EXPECT_EQ(text("Popup/Combat/Next"), "20");
    // The space before "_level_" is part of the logged event name, as in "Talents_3
    // _level_1_unlocked".
    EXPECT_TRUE(game->log().contains("Analytics event: Talents_" + std::to_string(t) + " _level_1_unlocked"));
    // The other talents must have no level key at all, so exactly one talent was raised.
    for (int other = 0; other < TalentsManager::kTalents; ++other) {
        EXPECT_EQ(saved(levelKey(other)), other == t ? 1 : -1) << other;
    }
}

// The roulette ends on a talent that can still gain a level: five talents at the top, seeds apart, always
// the sixth; a restart continues from the saved level.
TEST_F(Talents, TheRouletteNeverEndsOnAFullTalentAndLevelsContinueFromTheSavedOne) {
    const struct {
        std::uint64_t seed;
        int open;
        int level;
    } cases[] = {{1, 3, 2}, {2, 0, 0}, {3, 5, 3}, {4, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        game.relaunch();
        game->store().deleteAll();
        // Seeded after the relaunch and before the press, so each case rolls from its own seed.
        game->random().reseed(c.seed);
        Saved saved = allFullBut(c.open, c.level);
        saved.emplace_back("Cash", 5000);
        open(saved);
        ASSERT_TRUE(test::press(game, kUpgrade));
        roll();
        // With one talent open there is one valid end, whatever the seed: in the first case talent
        // 3 goes from level 2 to 3.
        EXPECT_EQ(panel().randomNumber(), c.open);
        // The local variable saved hides the fixture's method of that name, hence this->.
        EXPECT_EQ(this->saved(levelKey(c.open)), c.level + 1);
        // The price follows PriceIndex, not the talents' levels. No index was saved here, so the
        // first price of 300 applies although five talents are full.
        EXPECT_EQ(cash(), 5000 - kFirstPrice);
        EXPECT_TRUE(game->log().contains("Analytics event: Talents_" + std::to_string(c.open) + " _level_" +
                                         std::to_string(c.level + 1) + "_unlocked"));
    }
}

TEST_F(Talents, TheLastStepShowsFullAndAFullPanelChargesNothing) {
    const struct {
        const char* name;
        Saved saved;
    } cases[] = {
        {"every price bought", {{"PriceIndex", kPriceSteps}}},
        {"every talent at the top", allFullBut(0, TalentsManager::kMaxLevel)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        Saved saved = c.saved;
        saved.emplace_back("Cash", 100000);
        open(saved);
        EXPECT_EQ(text("Upgrade/Price"), "Full");
        EXPECT_FALSE(upgradeOpen());
        // Called directly because test::press returns false on a button that is not interactable.
        panel().UpgradeBtnClick();  // the Enter key reaches it even so
        // Enough time for a roulette started by mistake to finish and take coins.
        roll();
        EXPECT_EQ(cash(), 100000);
        EXPECT_FALSE(panel().rolling());
    }
    // Buying the last step turns the price to "Full" at once, and so it stays when the panel reopens.
    game.relaunch();
    game->store().deleteAll();
    // One price step is left and the coins are plentiful, so this purchase ends the list of
    // prices.
    open({{"PriceIndex", kPriceSteps - 1}, {"Cash", 100000}});
    ASSERT_TRUE(test::press(game, kUpgrade));
    roll();
    EXPECT_EQ(text("Upgrade/Price"), "Full");
    EXPECT_FALSE(upgradeOpen());
    EXPECT_EQ(text("Count"), "Upgraded  23  times");
    ASSERT_TRUE(test::press(game, kPanel + "/Back"));
    ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/TalentsButton"));
    EXPECT_EQ(text("Upgrade/Price"), "Full");
    EXPECT_FALSE(upgradeOpen());
    EXPECT_EQ(text("Count"), "Upgraded  24  times");
}

// A roulette cut short by leaving the panel charges nothing, and the button works when it reopens.
TEST_F(Talents, LeavingMidRouletteChargesNothingAndLeavesTheButtonWorking) {
    open({{"Cash", 1000}});
    ASSERT_TRUE(test::press(game, kUpgrade));
    game.runSeconds(0.5);
    ASSERT_TRUE(test::press(game, kPanel + "/Back"));
    // The roulette had about 1.4 seconds to go. Three seconds would let it finish and charge if
    // leaving the panel had not ended it.
    game.runSeconds(3.0);
    EXPECT_EQ(cash(), 1000);
    ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/TalentsButton"));
    EXPECT_TRUE(upgradeOpen());
    // A roulette stopped halfway must not leave a tile lit when the panel comes back.
    for (int t = 0; t < TalentsManager::kTalents; ++t) {
        EXPECT_FALSE(shown("Tiles/Talent" + std::to_string(t) + "/Highlight")) << t;
    }
}

// The popup closes on the next press anywhere: the mouse's button, a finger, Escape.
TEST_F(Talents, ThePopupClosesOnTheNextPressAnywhere) {
    // Each case injects only the press, with no release, so the popup has to close on the way
    // down.
    const struct {
        const char* name;
        void (*press)(InputSystem&);
    } cases[] = {
        {"mouse", [](InputSystem& in) { in.injectMouseButton(MouseButton::Left, true); }},
        {"finger", [](InputSystem& in) { in.injectTouch(TouchPhase::Began, 1, 40.0f, 40.0f); }},
        {"escape", [](InputSystem& in) { in.injectKey("Escape", true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        open({{"Cash", 1000}});
        ASSERT_TRUE(test::press(game, kUpgrade));
        roll();
        ASSERT_TRUE(shown("Popup"));
        c.press(game->input());
        game->frame(kFrame);
        EXPECT_FALSE(shown("Popup"));
        // Escape also means back in these menus; here it may close the popup only and not the
        // panel behind it.
        EXPECT_TRUE(shown("")) << "the panel stays";
    }
}

// Scene data the panel cannot sell from is refused with its place named, and the rest of the menu works.
TEST(TalentsData, FewerValuesThanLevelsAreRefusedWithTheEntryNamed) {
    // Six talents, of which the third, index 2, has four itemsLvlValue entries where the others
    // have five. The log line checked below has to name that very list.
    const char* scene = R"({"name": "Menu", "objects": [
      {"name": "Talents", "components": [{"type": "TalentsManager", "upgradePrices": [100],
        "upgradeBtn": "Talents/Upgrade", "itemsList": [
          {"itemsLvlValue": [0, 1, 2, 3, 4], "itemsCombatLvl": [1, 2, 3, 4, 5]},
          {"itemsLvlValue": [0, 1, 2, 3, 4], "itemsCombatLvl": [1, 2, 3, 4, 5]},
          {"itemsLvlValue": [0, 1, 2, 3], "itemsCombatLvl": [1, 2, 3, 4, 5]},
          {"itemsLvlValue": [0, 1, 2, 3, 4], "itemsCombatLvl": [1, 2, 3, 4, 5]},
          {"itemsLvlValue": [0, 1, 2, 3, 4], "itemsCombatLvl": [1, 2, 3, 4, 5]},
          {"itemsLvlValue": [0, 1, 2, 3, 4], "itemsCombatLvl": [1, 2, 3, 4, 5]}]}],
       "children": [{"name": "Upgrade", "components": [{"type": "Button"}]}]}]})";
    test::TestEngine game({{1, scene}}, registerGameTypes);
    ASSERT_FALSE(game->loadSceneNow(1));
    game->frame(kFrame);
    EXPECT_TRUE(game->log().contains("TalentsManager.itemsList[2].itemsLvlValue"));
    EXPECT_FALSE(game->world().find("Talents/Upgrade")->getComponent<Button>()->interactable);
    // 1000 coins are plenty for the price of 100, so it is the refused data, and not a lack of
    // coins, that stops the purchase.
    game->store().setInt("Cash", 1000);
    game->world().find("Talents")->getComponent<TalentsManager>()->UpgradeBtnClick();
    // Longer than a full roulette, so a charge at its end would have shown by now.
    game.runSeconds(2.5);
    EXPECT_EQ(game->store().getInt("Cash", 0), 1000);
}

}  // namespace
}  // namespace fl
