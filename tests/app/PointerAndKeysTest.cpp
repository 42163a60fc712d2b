// The game in a window, driven by a person's pointer and keys through the X server: each control is
// clicked where the game draws it, so one that is covered or not drawn takes nothing.
#include <gtest/gtest.h>

#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

class PointerAndKeys : public test::WindowedGameTest {};

bool shows(const ShownState& s, const std::string& path) {
    return s.find(path) != nullptr;
}

TEST_F(PointerAndKeys, TheMenuIsWalkedByClicksWhereItsButtonsAreDrawn) {
    WindowedGame game(server(), {"--scene", "1"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForWidget("Canvas/PrivacyPolicyPanel/AcceptButton"));
    // The notice lies over the menu: a click where PLAY is drawn reaches the notice, not PLAY.
    const test::ShownWidget* play = game.state().find("Canvas/MainMenuPanel/StartButton");
    ASSERT_NE(play, nullptr);
    game.clickAt(static_cast<int>(play->rect.x + play->rect.width / 2),
                 static_cast<int>(play->rect.y + play->rect.height / 2));
    game.pause(0.5);
    EXPECT_FALSE(shows(game.state(), "Canvas/ModePanel/Missions")) << "a covered button took a click";

    ASSERT_TRUE(game.click("Canvas/PrivacyPolicyPanel/AcceptButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) { return !shows(s, "Canvas/PrivacyPolicyPanel/AcceptButton"); },
        "the notice goes"));
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.waitForWidget("Canvas/ModePanel/Missions"));
    EXPECT_FALSE(game.state().cursorLocked);
    ASSERT_TRUE(game.tap("Escape"));
    EXPECT_TRUE(game.waitForWidget("Canvas/MainMenuPanel/StartButton")) << "Escape goes back";
}

}  // namespace
}  // namespace fl
