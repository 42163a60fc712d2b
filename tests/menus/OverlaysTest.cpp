// What lies over the menus and missions: the top bar's coin total and its one instance across scenes, the
// shared popup's messages, and the star rating with its saved flag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/GameConfiguration.h"
#include "core/StorePage.h"
#include "menus/GenericPopup.h"
#include "menus/MainMenuController.h"
#include "menus/RateUsPanelNew.h"
#include "menus/TopBarGameplay.h"
#include "mission/GameStat.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a fresh fixture and so its own engine. The tests move the game on only by
// explicit frames or simulated seconds, and look up what is on screen by object path.
class Overlays : public ::testing::Test {
  protected:
    // A true result from loadSceneNow means the load failed. The assertion then leaves only this
    // helper, without running the frame, and the calling test carries on.
    void load(int scene) {
        ASSERT_FALSE(game->loadSceneNow(scene));
        game->frame(kFrame);
    }
    // False for an object that is missing as well as for one that is inactive or has an inactive
    // parent. A mistyped path therefore passes an EXPECT_FALSE, so pair it with a check that the
    // same path can be shown.
    bool shown(const std::string& path) {
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // The path must exist and carry a Text, since neither lookup is checked. The reference is good
    // only while that object lives, so don't hold it over a scene load that may destroy it.
    Text& label(const std::string& path) {
        return *game->world().findIncludingInactive(path)->getComponent<Text>();
    }
    std::string coinLabel() { return label("TopBar/Root/Coins/Amount").text; }
    // Counts only root objects with exactly this name and leaves out those already marked for
    // destruction, so a duplicate on its way out does not count as a second one.
    int roots(const std::string& name) {
        int n = 0;
        for (const GameObject* o : game->world().roots()) {
            n += o->name() == name && !o->isPendingDestroy() ? 1 : 0;
        }
        return n;
    }

    // The arrow reaches the engine itself, while the dot calls the wrapper's own helpers, such as
    // runSeconds and relaunch.
    test::GameEngine game;
};

TEST_F(Overlays, TheCoinLabelFollowsEveryChangeOfTheTotalAndOneBarSurvivesTheScenes) {
    game->store().setInt("Cash", 1200);
    load(1);
    TopBarGameplay* bar = TopBarGameplay::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(coinLabel(), "1200");

    // Whoever changes the total, the label shows it in the same frame.
    const struct {
        const char* how;
        std::function<void()> change;
        const char* shows;
    } cases[] = {
        {"the store itself", [&] { game->store().setInt("Cash", 40); }, "40"},
        {"the saved-state accessor", [] { GameConfiguration::setTotalCash(3000); }, "3000"},
        {"a squad purchase",
         [&] {
             // This case relies on the one before it: the 3000 coins set there less the member's
             // price leave the 1500 expected here. Moving or dropping a case changes that balance.
             ASSERT_TRUE(test::press(game, "Canvas/MainMenuPanel/SquadButton"));
             ASSERT_TRUE(test::press(game, "Canvas/TeamSelectionPanel/Member1"));
             ASSERT_TRUE(test::press(game, "Canvas/TeamSelectionPanel/BuyButton"));
         },
         "1500"},
        {"a value of another type", [&] { game->store().setString("Cash", "lots"); }, "0"},
    };
    // The cases share one running game and one store, so their order matters. The single frame
    // after each change is all the label gets to catch up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        c.change();
        game->frame(kFrame);
        EXPECT_EQ(coinLabel(), c.shows);
    }

    // Puts a whole number back over the text the last case saved, so the label has a real total to
    // show after each load below.
    game->store().setInt("Cash", 900);
    // Scene 1 is already loaded, so each step is a real change of scene, and both scenes are
    // entered twice. Comparing the pointer catches a replaced bar, and counting the roots catches
    // a second one beside it.
    for (const int scene : {2, 1, 2, 1}) {
        SCOPED_TRACE(scene);
        load(scene);
        game->frame(kFrame);
        EXPECT_EQ(TopBarGameplay::Instance(), bar) << "the first bar lives on";
        EXPECT_EQ(roots("TopBar"), 1);
        EXPECT_EQ(coinLabel(), "900");
    }
}

TEST_F(Overlays, TheTopBarHidesForTheMissionAndComesBackWithTheMenu) {
    load(1);
    EXPECT_TRUE(shown("TopBar/Root"));
    MainMenuController::instance()->ShowLoadingScreen();
    // The loading screen needs time before the mission scene takes over; 2.1 seconds is enough for
    // the change to have happened.
    game.runSeconds(2.1);
    ASSERT_EQ(game->activeSceneIndex(), 2);
    EXPECT_FALSE(shown("TopBar/Root"));
    TopBarGameplay::Instance()->OpenMainMenu();
    game->frame(kFrame);
    game->frame(kFrame);
    ASSERT_EQ(game->activeSceneIndex(), 1);
    EXPECT_TRUE(shown("TopBar/Root"));
    ASSERT_TRUE(test::press(game, "TopBar/Root/MoreGamesButton"));
    // Comparing the whole list also proves that one press opens the link once.
    EXPECT_EQ(game->links().opened(), std::vector<std::string>{"https://example.com/fireline/more-games"});
}

// A message shows for three seconds; a failure is red and a success keeps whatever colour the label has.
TEST_F(Overlays, ThePopupShowsEachMessageForThreeSecondsFromItself) {
    load(1);
    GenericPopup* popup = GenericPopup::Instance();
    ASSERT_NE(popup, nullptr);
    Text& message = label("GenericPopup/Popup/Message");
    const Color before = message.color;
    // If the label started out in the failure colour, the colour checks below could not tell a
    // success from a failure.
    ASSERT_NE(before, GenericPopup::kFailedColour);

    popup->SetMessageText("Success", " 1000 Coins");
    EXPECT_TRUE(shown("GenericPopup/Popup"));
    EXPECT_EQ(message.text, "You Have Been Awarded With \n 1000 Coins");
    EXPECT_EQ(message.color, before);
    EXPECT_TRUE(game->log().contains("Sound: InappSuccess"));
    // Counting from the first message, the second comes at 2.0 s. The popup is still up at 2.95 s
    // and gone at 3.05 s, when the first message's close has run.
    game.runSeconds(2.0);
    popup->SetMessageText("Failed", "You have Not Enough Coins");
    EXPECT_EQ(message.text, "Failed \nYou have Not Enough Coins");
    EXPECT_EQ(message.color, GenericPopup::kFailedColour);
    // The first message's three seconds end one second after the second appeared.
    game.runSeconds(0.95);
    EXPECT_TRUE(shown("GenericPopup/Popup"));
    game.runSeconds(0.1);
    EXPECT_FALSE(shown("GenericPopup/Popup"));
    EXPECT_EQ(game->log().count("Pop up Disable"), 1u);
    // This third message appears at 3.05 s. The run to 5.05 s passes the second message's close at
    // 5.0 s but not the third's own at 6.05 s, so the count goes from one to two.
    popup->SetMessageText("Success", "x");
    EXPECT_EQ(message.color, GenericPopup::kFailedColour) << "a success after a failure stays red";
    EXPECT_EQ(game->log().count("Pop up Disable"), 1u);
    game.runSeconds(2.0);
    EXPECT_EQ(game->log().count("Pop up Disable"), 2u) << "the second message's own close, 3 s after it";
}

TEST_F(Overlays, APopupInTheMissionSceneSetsTimeRunningAndNowhereElse) {
    for (const int scene : {1, 2}) {
        SCOPED_TRACE(scene);
        load(scene);
        // Time is stopped before the message so that a resume can be seen: the scale must go to 1
        // in scene 2 and stay at 0 in scene 1.
        game->time().setTimeScale(0.0f);
        GenericPopup::Instance()->SetMessageText("Failed", "m");
        EXPECT_EQ(GenericPopup::Instance()->lastSceneName(), scene == 2 ? "GamePlay" : "MainMenu");
        EXPECT_FLOAT_EQ(game->time().timeScale(), scene == 2 ? 1.0f : 0.0f);
        load(1);
    }
}

// The mission's rating after a won first level, answered every way a player can.
class Rating : public Overlays {
  protected:
    const std::string kPanel = "Canvas/RateUsPanel";
    // Wins the level in the mission scene and runs one frame so the panels can appear. Saved
    // values that decide whether the rating is asked must be set before this call.
    void win() {
        load(2);
        GameStat::instance()->CompleteFun();
        game->frame(kFrame);
    }
    // Counts the lit stars without checking which they are; a missing star object counts as unlit.
    int goldStars() {
        int n = 0;
        for (int i = 0; i < RateUsPanelNew::kStars; ++i) {
            n += shown(kPanel + "/Card/Gold" + std::to_string(i)) ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> links() { return game->links().opened(); }
};

TEST_F(Rating, StarsThenAnAnswerLeadToTheStoreOrTheThanksAndStoreTheFlagOnlyForTheStore) {
    const std::string store = storePage();
    const std::string mail =
        "mailto:feedback@example.com?subject=Fireline%20feedback&body=What%20would%20make%20the%20game%"
        "20better%3F";
    const struct {
        // Counted from zero, so 3 means four stars.
        int star;  // -1: none tapped
        const char* answer;
        // The exact links in the order opened. Five stars with "not now" give one store link and
        // with "rate" give two, so the tap on a high star opens the store once and the rate button
        // opens it again. Only the button stores the flag.
        std::vector<std::string> links;
        bool closed, thanked, rated;
    } cases[] = {
        {0, "Card/RateButton", {}, false, true, false},
        {2, "Card/RateButton", {}, false, true, false},
        {2, "Card/NotNowButton", {}, true, false, false},
        {1, "ThankYou/FeedbackButton", {mail}, false, true, false},
        {3, "Card/RateButton", {store, store}, true, false, true},
        {4, "Card/RateButton", {store, store}, true, false, true},
        {4, "Card/NotNowButton", {store}, true, false, false},
        {-1, "Stars/LaterButton", {}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.star + 1) + " stars, " + c.answer);
        game.relaunch();
        // A rated flag left by an earlier case would keep the panel from being asked, so the store
        // is emptied before the win.
        game->store().deleteAll();
        win();
        ASSERT_TRUE(shown(kPanel));
        EXPECT_EQ(goldStars(), 0);
        EXPECT_FALSE(shown(kPanel + "/Card/RateButton"));
        if (c.star >= 0) {
            ASSERT_TRUE(test::press(game, kPanel + "/Stars/Star" + std::to_string(c.star)));
            EXPECT_EQ(goldStars(), c.star + 1);
            EXPECT_FALSE(shown(kPanel + "/Stars")) << "the stars are tapped once";
            EXPECT_TRUE(shown(kPanel + "/Card/RateButton"));
            EXPECT_TRUE(shown(kPanel + "/Card/NotNowButton"));
        }
        // True when the answer's path begins with "ThankYou". That page comes up only after the
        // rate button, so the feedback case presses star 1, then rate, then feedback.
        if (std::string(c.answer).rfind("ThankYou", 0) == 0) {
            ASSERT_TRUE(test::press(game, kPanel + "/Card/RateButton"));
        }
        ASSERT_TRUE(test::press(game, kPanel + "/" + c.answer));
        EXPECT_EQ(links(), c.links);
        EXPECT_EQ(!shown(kPanel), c.closed);
        EXPECT_EQ(shown(kPanel + "/ThankYou"), c.thanked);
        EXPECT_EQ(game->store().getInt("rated", 0), c.rated ? 1 : 0);
        EXPECT_TRUE(shown("Canvas/CompletePanel")) << "the won level's panel waits under it";
    }
}

TEST_F(Rating, IsAskedAgainOnlyWhileNotRatedAndAFlagOfAnotherTypeCountsAsNotRated) {
    const struct {
        const char* name;
        // Writes the saved flag into the emptied store before the win, since the win is what reads
        // it.
        std::function<void(PreferenceStore&)> saved;
        bool asked, warned;
    } cases[] = {
        {"never rated", [](PreferenceStore&) {}, true, false},
        {"rated", [](PreferenceStore& s) { s.setInt("rated", 1); }, false, false},
        {"rated as text", [](PreferenceStore& s) { s.setString("rated", "1"); }, true, true},
        {"rated as a real number", [](PreferenceStore& s) { s.setFloat("rated", 1.0f); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.relaunch();
        game->store().deleteAll();
        c.saved(game->store());
        win();
        EXPECT_EQ(shown(kPanel), c.asked);
        EXPECT_EQ(game->log().contains("Saved setting rated is not a whole number"), c.warned);
        if (c.asked) {
            // Five stars and the answer store the flag over whatever was there.
            ASSERT_TRUE(test::press(game, kPanel + "/Stars/Star4"));
            ASSERT_TRUE(test::press(game, kPanel + "/Card/RateButton"));
            // Read through the game's own accessor, which also shows that the new flag replaced a
            // saved text or real number.
            EXPECT_TRUE(GameConfiguration::IsRated());
        }
    }
}

// Back answers the rating first; the won level's panel under it takes neither back nor confirm meanwhile.
TEST_F(Rating, BackClosesTheRatingAndOnlyTheNextBackLeavesTheWonLevel) {
    // Press and release each get a frame of their own, so the input system sees a full tap and the
    // next tap counts as a new press.
    const auto tap = [&](auto press) {
        for (const bool down : {true, false}) {
            press(down);
            game->frame(kFrame);
        }
    };
    const auto escape = [&](bool down) { game->input().injectKey(SDL_SCANCODE_ESCAPE, down); };
    const auto enter = [&](bool down) { game->input().injectKey(SDL_SCANCODE_RETURN, down); };
    const auto padB = [&](bool down) { game->input().injectGamepadButton(GamepadButton::B, down); };
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "key");
        game.relaunch();
        game->store().deleteAll();
        win();
        ASSERT_TRUE(shown(kPanel));
        tap(enter);
        EXPECT_TRUE(shown(kPanel)) << "confirm does not reach the panel under the rating";
        pad ? tap(padB) : tap(escape);
        EXPECT_FALSE(shown(kPanel));
        // One more frame gives a wrongly started scene change time to show before the scene is
        // checked.
        game->frame(kFrame);
        EXPECT_EQ(game->activeSceneIndex(), 2);
        EXPECT_TRUE(shown("Canvas/CompletePanel"));
        pad ? tap(padB) : tap(escape);
        game->frame(kFrame);
        EXPECT_EQ(game->activeSceneIndex(), 1) << "back on the won level's panel goes home";
    }
}

// The rating's own answers, with texts the scene sets: the feedback mail's parts are encoded for a link.
TEST(RatingPanel, TheFeedbackMailEncodesItsPartsAndYesGoesToTheStore) {
    // The body holds characters that have a meaning of their own in a link. Unencoded, the "&"
    // would end the body early and the "#" would cut off the rest; "ü" becomes its two UTF-8
    // bytes, %C3%BC.
    const char* scene = R"({"name": "R", "objects": [
        {"name": "Dialog", "children": [
            {"name": "Stars", "components": [{"type": "RateUsPanelNew", "email": "a@b.c", "subject": "Hi there",
                "body": "x y&z=1?#ü", "panelBG": "Backdrop", "OffParent": true}]}]},
        {"name": "Backdrop", "active": false}]})";
    test::TestEngine engine({{0, scene}}, registerGameTypes);
    ASSERT_FALSE(engine->loadSceneNow(0));
    engine->frame(kFrame);
    RateUsPanelNew& panel = *engine->world().find("Dialog/Stars")->getComponent<RateUsPanelNew>();
    panel.SendEmail();
    // A number beyond the last star must leave the count at zero and open nothing; the link list
    // below holds only the mail and the store page.
    panel.Check_Star_Count(7);
    EXPECT_EQ(panel.stars(), 0) << "no such star";
    panel.YesBtn();
    EXPECT_EQ(engine->links().opened(),
              (std::vector<std::string>{"mailto:a@b.c?subject=Hi%20there&body=x%20y%26z%3D1%3F%23%C3%BC",
                                        storePage()}));
    EXPECT_EQ(engine->store().getInt("rated", 0), 1);
    // The scene starts Backdrop inactive, so finding it with the plain lookup shows that the panel
    // has switched it on.
    EXPECT_TRUE(engine->world().find("Backdrop") != nullptr);
    EXPECT_FALSE(engine->world().findIncludingInactive("Dialog/Stars")->activeSelf());
    EXPECT_TRUE(engine->world().find("Dialog") != nullptr) << "yes hides the stars only";
}

}  // namespace
}  // namespace fl
