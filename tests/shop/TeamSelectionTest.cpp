// The squad panel in the menu scene: buying and choosing members, what a restart keeps, the member the
// mission then sends in, and a squad table or saved choice that does not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/DamageReceivers.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "shop/TeamSelection.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kPanel = "Canvas/TeamSelectionPanel";
const char* const kNames[] = {"Zovoder", "Kestrel", "Ironside"};
// Indexed together with kNames by member number. The names are also the store keys for ownership,
// where 1 means owned, so renaming a member changes which saved key these tests look at.
constexpr int kPrices[] = {0, 1500, 4000};

// Drives the menu scene through presses on scene paths, as a player would. openMenu must come
// before openPanel, and both before show, buy or choose. GoogleTest builds a new fixture for each
// test, so nothing is shared between tests; inside one test the store carries over a relaunch
// until deleteAll clears it.
class Squad : public ::testing::Test {
  protected:
    void openMenu() {
        // Stored before the load so that the scene's start-up code already finds it.
        game->store().setInt("OnlyOnce", 1);
        // The load's result tests as false on success, hence ASSERT_FALSE. The ASSERT_ macros
        // return without a value, which is why these helpers are void.
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
    }
    void openPanel() {
        ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/SquadButton"));
        game->frame(kFrame);
    }
    void closePanel() { ASSERT_TRUE(test::press(game, kPanel + "/Back")); }
    ::testing::AssertionResult show(int member) {
        // The press result is handed back, not asserted here, so that a test can also expect a
        // press to fail, as with choosing an unowned member.
        return test::press(game, kPanel + "/Member" + std::to_string(member));
    }
    ::testing::AssertionResult buy() { return test::press(game, kPanel + "/BuyButton"); }
    ::testing::AssertionResult choose() { return test::press(game, kPanel + "/SelectButton"); }
    bool shown(const std::string& path) {
        // An object that is not found counts as not shown, so a mistyped path looks the same as a
        // hidden object. activeInHierarchy also needs the parents to be active, so a tile's badge
        // is not shown while the panel is closed.
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Which tiles carry the equipped badge.
    std::vector<int> equipped() {
        // Collects the indices in ascending order instead of stopping at the first, so a
        // comparison with {0} also fails when two badges show at once or none does.
        std::vector<int> out;
        for (int i = 0; i < 3; ++i) {
            if (shown(kPanel + "/Member" + std::to_string(i) + "/Equipped")) {
                out.push_back(i);
            }
        }
        return out;
    }
    // The action the panel offers for the member on display: "buy", "select" or "".
    std::string offered() {
        const bool b = shown(kPanel + "/BuyButton");
        const bool s = shown(kPanel + "/SelectButton");
        // A non-fatal check: if both buttons show, the test is marked as failed but goes on, and
        // the answer is then "buy".
        EXPECT_FALSE(b && s) << "never both";
        return b ? "buy" : (s ? "select" : "");
    }
    // The default of -1 tells an absent key from a stored 0. A stored -1 would look absent, so the
    // tests ask hasKey when absence itself matters.
    int saved(const std::string& key) { return game->store().getInt(key, -1); }
    TeamSelection& panel() {
        return *game->world().findIncludingInactive(kPanel)->getComponent<TeamSelection>();
    }

    test::GameEngine game;
};

TEST_F(Squad, AFreshStartOwnsAndEquipsTheFreeMemberAndOffersTheOthersForSale) {
    openMenu();
    openPanel();
    EXPECT_EQ(saved("Zovoder"), 1);
    // Member 0 is equipped by default and not through a saved choice: ownership is written on a
    // fresh start, the selection is not.
    EXPECT_FALSE(game->store().hasKey("TeamMember"));
    EXPECT_EQ(equipped(), std::vector<int>{0});
    // Member 0 offers nothing because it is already equipped; the other two are unowned and show
    // the buy button.
    const char* offers[] = {"", "buy", "buy"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(show(i));
        EXPECT_EQ(offered(), offers[i]);
        EXPECT_EQ(game->world().find(kPanel + "/MemberName")->getComponent<Text>()->text, kNames[i]);
        EXPECT_EQ(game->world().find(kPanel + "/Price")->getComponent<Text>()->text,
                  std::to_string(kPrices[i]));
        for (int j = 0; j < 3; ++j) {
            // Exactly the shown member's model and tile marker may be on, so the ones from the
            // previous pass must have been switched off.
            EXPECT_EQ(shown(kPanel + "/Display/Member" + std::to_string(j)), i == j);
            EXPECT_EQ(shown(kPanel + "/Member" + std::to_string(j) + "/Selected"), i == j);
        }
    }
}

TEST_F(Squad, APurchaseCostsThePriceOnceAndDoesNotEquip) {
    // Covers both sides of the price: 1500 coins buy member 1 and leave 0, while 1499 buy nothing
    // and stay 1499. With 10000 coins member 2 leaves 6000.
    const struct {
        int member, coins;
        bool bought;
    } cases[] = {{1, 1500, true}, {1, 1499, false}, {2, 10000, true}, {2, 3999, false}, {1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("member " + std::to_string(c.member) + " with " + std::to_string(c.coins));
        game.relaunch();
        // The relaunch keeps the saved values, so they are cleared before the next case. The coins
        // go in after that and before the menu loads, or they would be wiped too.
        game->store().deleteAll();
        game->store().setInt("Cash", c.coins);
        openMenu();
        // Opened and closed before: the buy button still runs its purchase once.
        for (int i = 0; i < 3; ++i) {
            openPanel();
            closePanel();
        }
        openPanel();
        ASSERT_TRUE(show(c.member));
        // The press itself succeeds even with too few coins, because the buy button stays on
        // offer; the refusal shows in the unchanged coins and the missing ownership key.
        ASSERT_TRUE(buy());
        game->frame(kFrame);
        // The 10000 coin case is the one where a repeated purchase would show in the total, as
        // 2000 instead of 6000; with 1500 coins there is nothing left for a second charge.
        EXPECT_EQ(saved("Cash"), c.bought ? c.coins - kPrices[c.member] : c.coins);
        EXPECT_EQ(saved(kNames[c.member]), c.bought ? 1 : -1);
        // Counting the bare prefix catches an event for any member, and the next check pins the
        // right number. Both counts rely on the log starting afresh with each relaunch.
        EXPECT_EQ(game->log().count("Analytics event: Friend_"), c.bought ? 1u : 0u);
        EXPECT_EQ(game->log().count("Analytics event: Friend_" + std::to_string(c.member) + "_purchased"),
                  c.bought ? 1u : 0u);
        EXPECT_EQ(offered(), c.bought ? "select" : "buy");
        EXPECT_EQ(game->world().find(kPanel + "/Coins")->getComponent<Text>()->text,
                  std::to_string(saved("Cash")));
        EXPECT_EQ(game->world().find("TopBar/Root/Coins/Amount")->getComponent<Text>()->text,
                  std::to_string(saved("Cash")));
        EXPECT_EQ(equipped(), std::vector<int>{0}) << "buying does not equip";
        EXPECT_FALSE(game->store().hasKey("TeamMember"));
    }
}

TEST_F(Squad, TheChosenMemberIsSavedKeptByARestartAndSentIntoTheMission) {
    // Enough for both purchases: 6000 - 4000 - 1500 leaves 500, the amount expected after the
    // restart.
    game->store().setInt("Cash", 6000);
    openMenu();
    openPanel();
    ASSERT_TRUE(show(2));
    EXPECT_FALSE(choose()) << "an unowned member cannot be chosen";
    ASSERT_TRUE(buy());
    ASSERT_TRUE(show(1));
    ASSERT_TRUE(buy());
    ASSERT_TRUE(choose());
    EXPECT_EQ(saved("TeamMember"), 1);
    EXPECT_EQ(equipped(), std::vector<int>{1});
    EXPECT_EQ(offered(), "") << "the equipped member offers nothing";
    ASSERT_TRUE(show(2));
    EXPECT_EQ(offered(), "select");
    ASSERT_TRUE(show(0));
    EXPECT_EQ(offered(), "select");

    // No deleteAll here, unlike in the purchase cases: what follows must come from the saved
    // values.
    game.relaunch();
    openMenu();
    openPanel();
    EXPECT_EQ(equipped(), std::vector<int>{1});
    EXPECT_EQ(panel().equippedMember(), 1);
    EXPECT_EQ(saved("Cash"), 6000 - 4000 - 1500);
    ASSERT_TRUE(show(2));
    EXPECT_EQ(offered(), "select") << "still owned";

    // The mission sends in the chosen member: its own template, its portrait, its health on the bar.
    ASSERT_FALSE(game->loadSceneNow(2));
    game.runSeconds(3.1);
    std::vector<GameObject*> squad;
    for (const auto& o : game->world().objects()) {
        // Templates and objects about to be destroyed are skipped, since either could carry the
        // same name prefix without being the member in play. rfind with position 0 is a
        // starts-with test.
        if (!o->isTemplate() && !o->isPendingDestroy() && o->name().rfind("SquadMember", 0) == 0) {
            squad.push_back(o.get());
        }
    }
    ASSERT_EQ(squad.size(), 1u);
    EXPECT_EQ(squad.front()->name(), "SquadMember1");
    EXPECT_EQ(game->world().find("Canvas/GamePlay/CompanionPortrait")->getComponent<Image>()->picture,
              "squad_1.png");
    // Held by reference, so the check after the hit reads the current fill. No frame runs in
    // between, so the damage call has to update the bar itself.
    const Image& bar = *game->world().find("Canvas/GamePlay/CompanionHealth")->getComponent<Image>();
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    SoldierHit hit;
    hit.damage = 35.0f;
    squad.front()->getComponent<SoldierDamageReceiver>()->ApplyDamage(hit);
    // The chosen member has 140 health, so a hit of 35 takes a quarter and leaves the bar at 0.75.
    EXPECT_NEAR(bar.fillAmount, 1.0f - 35.0f / 140.0f, 1e-4) << "the bar measures the chosen member's health";
}

// A saved choice no member has falls back to the first member, in the menu and in the mission.
TEST_F(Squad, ASavedMemberThatNoLongerExistsFallsBackToTheFirstWithALogLine) {
    // One past the last member, a negative number and one far out of range. The -1 must be treated
    // as a saved choice, not as a missing one.
    for (const int stored : {3, -1, 99}) {
        SCOPED_TRACE(stored);
        game.relaunch();
        game->store().deleteAll();
        game->store().setInt("TeamMember", stored);
        openMenu();
        openPanel();
        EXPECT_EQ(equipped(), std::vector<int>{0});
        EXPECT_TRUE(
            game->log().contains("the saved squad member " + std::to_string(stored) + " does not exist"));
        // The mission logs the same stored number again, so the menu has to leave the bad value in
        // the store and not overwrite it with 0.
        ASSERT_FALSE(game->loadSceneNow(2));
        game.runSeconds(3.1);
        EXPECT_TRUE(game->log().contains("no squad member " + std::to_string(stored) + " in this mission"));
        EXPECT_EQ(game->world().find("Canvas/GamePlay/CompanionPortrait")->getComponent<Image>()->picture,
                  "squad_0.png");
        EXPECT_NE(game->world().find("SquadMember0"), nullptr);
    }
}

TEST_F(Squad, TheStatBarsGlideAFiftiethOfTheWayPerPhysicsStep) {
    openMenu();
    openPanel();
    // Lets the bar come to rest on member 0 first, so that the glide measured below starts from a
    // known place.
    game.runSeconds(10.0);
    const Image& health = *game->world().find(kPanel + "/HealthBar/Fill")->getComponent<Image>();
    EXPECT_NEAR(health.fillAmount, 0.5f, 1e-3) << "member 0 settled";
    ASSERT_TRUE(show(2));
    const double start = game->time().fixedTime();
    const float from = health.fillAmount;
    game.runSeconds(0.5);
    // Steps are counted from the physics clock, not worked out from the half second, because the
    // number of steps that fit into the frames can vary. Rounding removes the floating-point error
    // of the division.
    const long steps = std::lround((game->time().fixedTime() - start) / game->time().fixedDeltaTime());
    // With no steps taken, both sides of the last check would be equal without the bar having
    // moved.
    ASSERT_GT(steps, 10);
    const float target = 190.0f / 200.0f;
    // The gap to the target shrinks to 95% of itself at each step. From 0.5 to 0.95 the gap is
    // 0.45, and after 11 steps about 0.256 of it would remain.
    EXPECT_NEAR(target - health.fillAmount, (target - from) * std::pow(0.95, steps), 1e-4);
}

// A table whose names cannot serve as ownership keys: those members are shown but neither bought nor
// chosen, and the coins and saved values stay as they were.
TEST(SquadTable, MembersWithoutAUsableNameAreNeitherBoughtNorChosen) {
    // Member 0 is valid. Members 1 to 4 are an empty name, a repeat of member 0, the coin key and
    // another saved value's key; member 5 is a good name for comparison.
    const char* scene = R"({"name": "S", "objects": [
        {"name": "Panel", "components": [{"type": "TeamSelection",
            "itemsList": [{"memberName": "Zovoder"}, {"memberName": "", "memberPrice": 10},
                          {"memberName": "Zovoder", "memberPrice": 10}, {"memberName": "Cash", "memberPrice": 10},
                          {"memberName": "2Complete_Level", "memberPrice": 10},
                          {"memberName": "Rook", "memberPrice": 10}],
            "selectBtn": "Panel/Select", "purchaseBtn": "Panel/Buy"}],
         "children": [{"name": "Select", "components": [{"type": "Button"}]},
                      {"name": "Buy", "components": [{"type": "Button"}]}]}]})";
    test::TestEngine engine({{0, scene}}, registerGameTypes);
    // Both values exist before the load so that damage would show: a purchase would turn 100 into
    // 90, and writing ownership under the other key would replace 4 with 1.
    engine->store().setInt("Cash", 100);
    engine->store().setInt("2Complete_Level", 4);
    ASSERT_FALSE(engine->loadSceneNow(0));
    engine->frame(kFrame);
    for (const char* fault :
         {"squad member 1 has no name", "squad member 2 has the name of another member",
          "squad member 3 has the name of a saved value", "squad member 4 has the name of"}) {
        EXPECT_TRUE(engine->log().contains(fault)) << fault;
    }
    EXPECT_FALSE(engine->log().contains("squad member 5")) << "a good name passes";
    TeamSelection& panel = *engine->world().find("Panel")->getComponent<TeamSelection>();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        panel.SelectTeamMember(i);
        EXPECT_FALSE(engine->world().findIncludingInactive("Panel/Buy")->activeSelf());
        EXPECT_FALSE(engine->world().findIncludingInactive("Panel/Select")->activeSelf());
        // The handlers are called directly because the hidden buttons cannot be pressed, so the
        // refusal has to sit in the handlers as well as in the display.
        panel.OnPurchaseBtnClick();
        panel.OnSelectBtnClick();
        EXPECT_EQ(engine->store().getInt("Cash", 0), 100);
        EXPECT_EQ(engine->store().getInt("2Complete_Level", 0), 4);
        EXPECT_FALSE(engine->store().hasKey(""));
        EXPECT_FALSE(engine->store().hasKey("TeamMember"));
    }
    // The counter-check: the same calls do buy a member with a good name, 100 - 10 = 90, so the
    // refusals above were not for lack of coins.
    panel.SelectTeamMember(5);
    panel.OnPurchaseBtnClick();
    EXPECT_EQ(engine->store().getInt("Cash", 0), 90);
    EXPECT_EQ(engine->store().getInt("Rook", 0), 1);
}

}  // namespace
}  // namespace fl
