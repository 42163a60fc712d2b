// The menu's dialogs, the squad panel and the mission's rating in a window: each opened and closed by clicks
// at the drawn positions of their buttons, by mouse and finger, and what a dialog covers takes no press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/GameStat.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const std::string kMain = "Canvas/MainMenuPanel/";

// The tests see the menu only as a player could: positions come from the laid-out tree, presses go
// in as pushed input events, and results are read back from the store, the opened links, the quit
// request and the active scene.
class MenuDialogs : public test::DrawingTest {
  protected:
    // The flag has to be stored before scene 1 plays, or the first start's notice could take the
    // presses.
    void openMenu() {
        engine().store().setInt("OnlyOnce", 1);
        play(1, 0.2);
    }
    // The rectangle the layout gives the object on this screen; one not drawn fails the test.
    Rect rectOf(const std::string& path) {
        const GameObject* object = engine().world().find(path);
        // The tree is built anew on each call, because every tap can change what is laid out. A
        // miss records a failure without stopping the test and hands back an empty rectangle.
        for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
            if (e.object == object) {
                return e.rect;
            }
        }
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }
    // Press and release are both queued before one pump, and a single frame then lets the menu act
    // on them, so callers can check the result at once.
    void tapAt(float x, float y, bool finger) {
        if (finger) {
            pushFinger(true, x, y);
            pushFinger(false, x, y);
        } else {
            pushMouseButton(true, x, y);
            pushMouseButton(false, x, y);
        }
        pumpEvents();
        playOn(kFrame);
    }
    void tap(const std::string& path, bool finger = false) {
        const Rect r = rectOf(path);
        // The centre is pressed: a button at x 100 with width 40 is tapped at x 120.
        tapAt(r.x + r.width / 2, r.y + r.height / 2, finger);
    }
    bool shown(const std::string& path) {
        // A closed panel is inactive, so the plain lookup is not enough. A path that does not
        // exist also counts as not shown.
        const GameObject* o = engine().world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    std::vector<std::string> links() { return engine().links().opened(); }
};

TEST_F(MenuDialogs, EachDialogOpensAndClosesByClicksWhereItsButtonsAreDrawn) {
    const struct {
        const char* opener;
        const char* dialog;
        // The answer's path is relative to the dialog, and links holds what that answer alone
        // should open.
        const char* answer;
        std::vector<std::string> links;
    } cases[] = {
        {"Canvas/MainMenuPanel/PrivacyButton", "Canvas/PrivacyPanel", "Card/CloseButton", {}},
        {"Canvas/MainMenuPanel/PrivacyButton",
         "Canvas/PrivacyPanel",
         "Card/ReadButton",
         {"https://example.com/fireline/privacy"}},
        {"Canvas/MainMenuPanel/MoreGamesButton", "Canvas/MoreGamesPanel", "Card/NoButton", {}},
        {"Canvas/MainMenuPanel/MoreGamesButton",
         "Canvas/MoreGamesPanel",
         "Card/YesButton",
         {"https://example.com/fireline/more-games"}},
        {"TopBar/Root/ExitButton", "TopBar/ExitPanel", "Card/NoButton", {}},
        {"TopBar/Root/SettingsButton", "SettingsPanel/Root", "CloseButton", {}},
        {"Canvas/MainMenuPanel/SquadButton", "Canvas/TeamSelectionPanel", "Back", {}},
    };
    for (const bool finger : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.dialog) + " " + c.answer + (finger ? " by finger" : " by mouse"));
            openMenu();
            // One engine serves all the cases, so links left by earlier ones are counted out here.
            const std::size_t linksBefore = links().size();
            tap(c.opener, finger);
            ASSERT_TRUE(shown(c.dialog));
            // PLAY lies under the dialog: a press where it is drawn does not reach it.
            const Rect start = rectOf(kMain + "StartButton");
            // The point lies near a corner of the button, not at its centre: with x 100, y 200 and
            // height 60 it is 112, 252.
            tapAt(start.x + 12, start.y + start.height - 8, finger);
            EXPECT_FALSE(shown("Canvas/ModePanel"));
            tap(std::string(c.dialog) + "/" + c.answer, finger);
            EXPECT_FALSE(shown(c.dialog));
            const std::vector<std::string> opened = links();
            EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<long>(linksBefore), opened.end()),
                      c.links);
            // The top bar's own exit dialog hides the strip while open, so closing it has to bring
            // the strip back.
            EXPECT_TRUE(shown("TopBar/Root"));
            // This also gives the covered press above its meaning: the same button does open the
            // mode panel once nothing lies over it.
            tap(kMain + "StartButton", finger);
            EXPECT_TRUE(shown("Canvas/ModePanel")) << "the menu takes presses again";
        }
    }
}

TEST_F(MenuDialogs, TheExitDialogAsksOnBackAndItsButtonsAnswer) {
    // No goes first, since a quit request made by Yes could still stand in the shared engine.
    for (const char* answer : {"NoButton", "YesButton"}) {
        SCOPED_TRACE(answer);
        openMenu();
        pushKeyByName(true, "Escape");
        pushKeyByName(false, "Escape");
        pumpEvents();
        playOn(kFrame);
        // Back asks through the canvas's own panel, not the one the top bar's exit button opens.
        ASSERT_TRUE(shown("Canvas/ExitPanel"));
        const bool yes = std::string(answer) == "YesButton";
        tap(std::string("Canvas/ExitPanel/Card/") + answer);
        EXPECT_EQ(engine().quitRequested(), yes);
        if (!yes) {
            EXPECT_FALSE(shown("Canvas/ExitPanel"));
        }
    }
}

TEST_F(MenuDialogs, AMemberIsBoughtAndChosenByClicksAndTheBalanceShowsOnTheTopBar) {
    engine().store().setInt("Cash", 2000);
    openMenu();
    const Rect coins = rectOf("TopBar/Root/Coins/Amount");
    EXPECT_GT(coins.width, 0.0f);
    tap(kMain + "SquadButton");
    tap("Canvas/TeamSelectionPanel/Member1");
    tap("Canvas/TeamSelectionPanel/BuyButton");
    // The member costs 1500: 2000 less 1500 leaves 500.
    EXPECT_EQ(engine().store().getInt("Cash", 0), 500);
    // The strip has to follow the purchase while the squad panel is still open.
    EXPECT_EQ(engine().world().find("TopBar/Root/Coins/Amount")->getComponent<Text>()->text, "500");
    tap("Canvas/TeamSelectionPanel/SelectButton", true);
    // The default of -1 tells a choice never stored apart from member 0.
    EXPECT_EQ(engine().store().getInt("TeamMember", -1), 1);
    EXPECT_TRUE(shown("Canvas/TeamSelectionPanel/Member1/Equipped"));
    tap("Canvas/TeamSelectionPanel/Back");
    EXPECT_FALSE(shown("Canvas/TeamSelectionPanel"));
}

TEST_F(MenuDialogs, TheRatingOverAWonLevelIsAnsweredByClicks) {
    const struct {
        // A null star means the dialog is answered without picking one.
        const char* star;
        const char* answer;
        bool rated;
    } cases[] = {{nullptr, "Stars/LaterButton", false},
                 {"Stars/Star4", "Card/RateButton", true},
                 {"Stars/Star1", "Card/NotNowButton", false}};
    for (const bool finger : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.answer) + (finger ? " by finger" : " by mouse"));
            // Without this the "rated" value stored by the Star4 case would still be there when
            // the Star1 case expects 0.
            engine().store().deleteAll();
            play(2, 1.0);
            // The level is won by a direct call, not by playing it; the time played afterwards
            // lets the rating appear.
            GameStat::instance()->CompleteFun();
            playOn(1.5);
            ASSERT_TRUE(shown("Canvas/RateUsPanel"));
            if (c.star) {
                tap(std::string("Canvas/RateUsPanel/") + c.star, finger);
            }
            tap(std::string("Canvas/RateUsPanel/") + c.answer, finger);
            EXPECT_FALSE(shown("Canvas/RateUsPanel"));
            EXPECT_EQ(engine().store().getInt("rated", 0), c.rated ? 1 : 0);
            // The home button belongs to the panel under the rating, so reaching scene 1 shows
            // that the rating no longer covers it.
            tap("Canvas/CompletePanel/HomeButton", finger);
            playOn(0.1);
            EXPECT_EQ(engine().activeSceneIndex(), 1) << "the won level's panel takes presses again";
        }
    }
}

}  // namespace
}  // namespace fl
