// The game in a window, driven by a person's pointer and keys through the X server: each control is
// clicked where the game draws it, so one that is covered or not drawn takes nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

// Walks the windowed game's menu with clicks and judges the result by the widgets it reports as
// shown. Each test starts a game of its own on the fixture's server, asserts that it started, and
// then waits for a widget to appear or go before the next step, because the game reacts in its own
// time. The last test runs the game twice over one data folder to see a setting survive.
class PointerAndKeys : public test::WindowedGameTest {};

// A null from find means not shown. Each path whose absence is checked is also clicked or waited
// for in the same test, which proves the path itself is right.
bool shows(const ShownState& s, const std::string& path) {
    return s.find(path) != nullptr;
}

TEST_F(PointerAndKeys, TheMenuIsWalkedByClicksWhereItsButtonsAreDrawn) {
    WindowedGame game(server(), {"--scene", "1"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForWidget("Canvas/PrivacyPolicyPanel/CloseButton"));
    // The notice lies over the menu: a click where PLAY is drawn reaches the notice, not PLAY.
    const test::ShownWidget* play = game.state().find("Canvas/MainMenuPanel/StartButton");
    ASSERT_NE(play, nullptr);
    game.clickAt(static_cast<int>(play->rect.x + play->rect.width / 2),
                 static_cast<int>(play->rect.y + play->rect.height / 2));
    // Nothing is supposed to happen, so there is no condition to wait for; the pause gives a
    // wrongly accepted click time to open the modes.
    game.pause(0.5);
    EXPECT_FALSE(shows(game.state(), "Canvas/ModePanel/Missions")) << "a covered button took a click";

    ASSERT_TRUE(game.click("Canvas/PrivacyPolicyPanel/CloseButton"));
    ASSERT_TRUE(
        game.waitUntil([](const ShownState& s) { return !shows(s, "Canvas/PrivacyPolicyPanel/CloseButton"); },
                       "the notice goes"));
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.waitForWidget("Canvas/ModePanel/Missions"));
    EXPECT_FALSE(game.state().cursorLocked);
    EXPECT_TRUE(game.openedLinks().empty()) << "closing the notice opens no browser";
    ASSERT_TRUE(game.click("Canvas/ModePanel/Back"));
    EXPECT_TRUE(game.waitUntil([](const ShownState& s) { return !shows(s, "Canvas/ModePanel/Missions"); },
                               "BACK leaves the modes"));
}

TEST_F(PointerAndKeys, TheNoticesOtherButtonOpensThePolicyInTheBrowser) {
    WindowedGame game(server(), {"--scene", "1"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/PrivacyPolicyPanel/ReadPolicyButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) { return !shows(s, "Canvas/PrivacyPolicyPanel/ReadPolicyButton"); },
        "the notice goes"));
    // Polls for up to 200 * 0.05 = 10 s and stops as soon as a link is recorded.
    for (int i = 0; i < 200 && game.openedLinks().empty(); ++i) {
        game.pause(0.05);  // the browser stand-in runs as a process of its own
    }
    EXPECT_NE(game.openedLinks().find("http"), std::string::npos) << game.openedLinks();
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

TEST_F(PointerAndKeys, TheSensitivityClickedOnItsTrackIsKept) {
    test::TempDir data;
    const char* slider = "SettingsPanel/Root/Sensitivity";
    const auto sliderAt = [slider](float value) {
        // The inner lambda outlives this call, so it captures both values by copy.
        return [slider, value](const ShownState& s) {
            const test::ShownWidget* w = s.find(slider);
            return w != nullptr && std::abs(w->value - value) < 0.05f;
        };
    };
    {
        // The block bounds the first game's lifetime: its object is gone before the second opens
        // the same data folder.
        WindowedGame game(server(), {"--scene", "1"}, {}, data.path());
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.click("Canvas/PrivacyPolicyPanel/CloseButton"));
        ASSERT_TRUE(game.click("Canvas/MainMenuPanel/SettingsButton"));
        ASSERT_TRUE(game.waitForWidget(slider));
        const Rect track = game.state().find(slider)->rect;
        // With a track at x 100 and 200 wide this clicks at 260, and the slider should then report
        // 0.8, give or take 0.05 for rounding.
        game.clickAt(static_cast<int>(track.x + track.width * 0.8f),
                     static_cast<int>(track.y + track.height / 2));
        ASSERT_TRUE(game.waitUntil(sliderAt(0.8f), "the knob goes to the click"));
        ASSERT_TRUE(game.click("SettingsPanel/Root/CloseButton"));
        game.pause(0.3);
    }
    WindowedGame again(server(), {"--scene", "1"}, {}, data.path());
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.click("Canvas/MainMenuPanel/SettingsButton"));
    EXPECT_TRUE(again.waitUntil(sliderAt(0.8f), "the next start shows the sensitivity chosen"));
}

}  // namespace
}  // namespace fl
