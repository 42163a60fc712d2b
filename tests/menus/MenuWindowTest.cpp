// The menus played in a window by a person's pointer and keys through the X server: every dialog opened
// and answered by clicks where its buttons are drawn, a squad member bought and chosen with the balance on
// the top bar, and the game left through its exit dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/StorePage.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/TestEngine.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

bool shows(const ShownState& s, const std::string& path) {
    return s.find(path) != nullptr;
}

class MenuWindow : public test::WindowedGameTest {
  protected:
    // A save past the first start's notice, with `coins`.
    void save(int coins) {
        Log log;
        auto store = PreferenceStore::open(data_.path() / "preferences.sqlite", log);
        ASSERT_TRUE(store);
        store->setInt("OnlyOnce", 1);
        store->setInt("Cash", coins);
    }
    ::testing::AssertionResult gone(WindowedGame& game, const std::string& path) {
        return game.waitUntil([&](const ShownState& s) { return !shows(s, path); }, path + " goes");
    }
    ::testing::AssertionResult reads(WindowedGame& game, const std::string& path, const std::string& words) {
        return game.waitUntil(
            [&](const ShownState& s) {
                const test::ShownWidget* w = s.find(path);
                return w != nullptr && w->text == words;
            },
            path + " reads " + words);
    }
    // A click where PLAY is drawn: under a dialog it reaches the dialog, not PLAY.
    void clickOnPlay(WindowedGame& game) {
        const test::ShownWidget* play = game.state().find("Canvas/MainMenuPanel/StartButton");
        ASSERT_NE(play, nullptr);
        game.clickAt(static_cast<int>(play->rect.x + 12),
                     static_cast<int>(play->rect.y + play->rect.height - 8));
        game.pause(0.4);
        EXPECT_FALSE(shows(game.state(), "Canvas/ModePanel/Missions")) << "a covered button took a click";
    }

    test::TempDir data_;
};

TEST_F(MenuWindow, EveryDialogOpensAndIsAnsweredByClicksWhereItIsDrawn) {
    save(0);
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    const struct {
        const char* opener;
        const char* answer;
        const char* link;  // what the answer opens, if anything
    } cases[] = {
        {"Canvas/MainMenuPanel/PrivacyButton", "Canvas/PrivacyPanel/Card/CloseButton", nullptr},
        {"Canvas/MainMenuPanel/PrivacyButton", "Canvas/PrivacyPanel/Card/ReadButton",
         "https://example.com/fireline/privacy"},
        {"Canvas/MainMenuPanel/MoreGamesButton", "Canvas/MoreGamesPanel/Card/NoButton", nullptr},
        {"Canvas/MainMenuPanel/MoreGamesButton", "Canvas/MoreGamesPanel/Card/YesButton",
         "https://example.com/fireline/more-games"},
        {"TopBar/Root/ExitButton", "TopBar/ExitPanel/Card/NoButton", nullptr},
        {"TopBar/Root/SettingsButton", "SettingsPanel/Root/CloseButton", nullptr},
        {"Canvas/MainMenuPanel/SettingsButton", "SettingsPanel/Root/CloseButton", nullptr},
        {"Canvas/MainMenuPanel/SquadButton", "Canvas/TeamSelectionPanel/Back", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(game.click(c.opener));
        ASSERT_TRUE(game.waitForWidget(c.answer));
        clickOnPlay(game);
        ASSERT_TRUE(game.click(c.answer));
        ASSERT_TRUE(gone(game, c.answer));
        ASSERT_TRUE(game.waitForWidget("TopBar/Root/ExitButton")) << "the strip is back";
        if (c.link) {
            EXPECT_NE(game.openedLinks().find(c.link), std::string::npos);
        }
    }
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/RateUsButton"));
    game.pause(0.4);
    EXPECT_NE(game.openedLinks().find(storePage()), std::string::npos) << "rate us goes to the store page";

    // Back asks to leave from the main panel; the dialog's no keeps the game. A release and the next press
    // within a few milliseconds read to SDL as the key's own repeat, so the taps come a person's pause apart.
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(game.waitForWidget("Canvas/ExitPanel/Card/NoButton"));
    game.pause(0.2);
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(gone(game, "Canvas/ExitPanel/Card/NoButton")) << "back closes the dialog again";
    game.pause(0.2);
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(game.click("Canvas/ExitPanel/Card/NoButton"));
    ASSERT_TRUE(gone(game, "Canvas/ExitPanel/Card/NoButton"));
    EXPECT_TRUE(game.running());
}

TEST_F(MenuWindow, AMemberIsBoughtAndChosenByClicksAndTheTopBarShowsTheBalance) {
    save(2000);
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(reads(game, "TopBar/Root/Coins/Amount", "2000"));
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/SquadButton"));
    ASSERT_TRUE(game.click("Canvas/TeamSelectionPanel/Member2"));
    ASSERT_TRUE(reads(game, "Canvas/TeamSelectionPanel/MemberName", "Ironside"));
    ASSERT_TRUE(game.click("Canvas/TeamSelectionPanel/BuyButton"));
    game.pause(0.4);
    EXPECT_TRUE(reads(game, "TopBar/Root/Coins/Amount", "2000")) << "too few coins buy nothing";
    ASSERT_TRUE(game.click("Canvas/TeamSelectionPanel/Member1"));
    ASSERT_TRUE(game.click("Canvas/TeamSelectionPanel/BuyButton"));
    EXPECT_TRUE(reads(game, "TopBar/Root/Coins/Amount", "500"));
    EXPECT_TRUE(reads(game, "Canvas/TeamSelectionPanel/Coins", "500"));
    ASSERT_TRUE(game.click("Canvas/TeamSelectionPanel/SelectButton"));
    ASSERT_TRUE(game.waitForWidget("Canvas/TeamSelectionPanel/Member1/Equipped/Label"));
    ASSERT_TRUE(gone(game, "Canvas/TeamSelectionPanel/Member0/Equipped/Label")) << "one member is equipped";
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(gone(game, "Canvas/TeamSelectionPanel/Back"));
    ASSERT_TRUE(game.waitForWidget("Canvas/MainMenuPanel/SquadButton"));

    // The top bar's exit dialog: yes ends the game.
    ASSERT_TRUE(game.click("TopBar/Root/ExitButton"));
    ASSERT_TRUE(game.click("TopBar/ExitPanel/Card/YesButton"));
    ASSERT_TRUE(game.waitForLog("Quit requested"));
}

}  // namespace
}  // namespace fl
