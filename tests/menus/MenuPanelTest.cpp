// The main menu scene with the game's types: what each button and dialog of the main panel does, where back
// leads, and the coins a watched video pays.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AdvertService.h"
#include "core/ServiceSlot.h"
#include "core/StorePage.h"
#include "menus/MainMenuController.h"
#include "menus/TopBarGameplay.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"
#include "support/Press.h"
#include "support/VideoAds.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kMain = "Canvas/MainMenuPanel/";

using test::VideoAds;

// Public, so the cases' lambdas can open what they need.
class MenuPanel : public ::testing::Test {
  public:
    // The framework runs this once per test, so tests that loop over cases call it again after
    // each relaunch. The flag is stored before the scene loads, a true result from the load means
    // failure, and the one frame lets the menu start before anything is pressed.
    void SetUp() override {
        game->store().setInt("OnlyOnce", 1);  // past the first start's privacy notice
        ASSERT_FALSE(game->loadSceneNow(1));
        game->frame(kFrame);
    }
    // Inactive objects are searched too, as a closed panel is still in the scene. An unknown path
    // reads as not shown, so a check that something closed is worth most after one that it was
    // open.
    bool shown(const std::string& path) {
        const GameObject* o = game->world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Counts the log entries that match the text. A shared beginning such as "Analytics event:"
    // takes in every event, which lets a test prove that no other one was logged.
    std::size_t logged(const std::string& line) { return game->log().count(line); }
    std::vector<std::string> links() { return game->links().opened(); }
    // Down and up each get a frame of their own, so the menu sees a full press and the button is
    // free again for the next call.
    void back(bool pad = false) {
        for (const bool down : {true, false}) {
            if (pad) {
                game->input().injectGamepadButton(GamepadButton::B, down);
            } else {
                game->input().injectKey(SDL_SCANCODE_ESCAPE, down);
            }
            game->frame(kFrame);
        }
    }
    int cash() { return game->store().getInt("Cash", 0); }

    // The arrow reaches the engine itself, while the dot reaches the harness around it, for
    // relaunching and running time.
    test::GameEngine game;
};

// Each button is checked against this whole list, so a second panel opening by mistake is caught.
// A panel left out of the list goes unchecked.
const std::vector<std::string> kPanels = {
    "Canvas/ModePanel",          "SettingsPanel/Root", "Canvas/PrivacyPanel", "Canvas/MoreGamesPanel",
    "Canvas/TeamSelectionPanel", "Canvas/ExitPanel",   "GenericPopup/Popup"};

TEST_F(MenuPanel, EachMainPanelButtonOpensItsPanelWithItsSoundAdvertAndEvent) {
    // A null advert or event means that none at all may be logged, and a null panel means that
    // every listed panel stays closed.
    const struct {
        const char* button;
        const char* panel;  // the one panel it shows, if any
        const char* advert;
        const char* event;
        bool opensStore;
    } cases[] = {
        {"StartButton", "Canvas/ModePanel", "Advert: interstitial MainMenuPlay",
         "Analytics event: play-btn-click", false},
        {"SettingsButton", "SettingsPanel/Root", "Advert: interstitial SettingsBtn",
         "Analytics event: settings-btn-click", false},
        {"PrivacyButton", "Canvas/PrivacyPanel", nullptr, nullptr, false},
        {"RateUsButton", nullptr, nullptr, "Analytics event: rateus-btn-click", true},
        {"MoreGamesButton", "Canvas/MoreGamesPanel", nullptr, "Analytics event: moregames-btn-click", false},
        {"SquadButton", "Canvas/TeamSelectionPanel", nullptr, nullptr, false},
        // No ads manager runs here: the player is told no video can play, and nothing is paid.
        {"FreeCoinsButton", "GenericPopup/Popup", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts from a fresh launch, so panels, links and log lines from the case
        // before cannot satisfy or spoil its checks.
        game.relaunch();
        SetUp();
        // The counts are taken after the menu has started, so whatever its start logs is not put
        // down to the button.
        const std::size_t clicks = logged("Sound: button click");
        const std::size_t adverts = logged("Advert: interstitial");
        const std::size_t events = logged("Analytics event:");
        ASSERT_TRUE(test::press(game, kMain + c.button));
        game->frame(kFrame);
        EXPECT_EQ(logged("Sound: button click"), clicks + 1);
        for (const std::string& panel : kPanels) {
            // The null test must come first: comparing a string with a null pointer is undefined.
            EXPECT_EQ(shown(panel), c.panel != nullptr && panel == c.panel) << panel;
        }
        // Two checks work together: the total rises by one at most, and the exact line then has to
        // be the one that was added.
        EXPECT_EQ(logged("Advert: interstitial"), adverts + (c.advert ? 1 : 0));
        if (c.advert) {
            EXPECT_EQ(logged(c.advert), 1u);
        }
        EXPECT_EQ(logged("Analytics event:"), events + (c.event ? 1 : 0));
        if (c.event) {
            EXPECT_EQ(logged(c.event), 1u);
        }
        // Only the rating button leaves the game for the store page; for the others the list of
        // links must stay empty.
        EXPECT_EQ(links(), c.opensStore ? std::vector<std::string>{storePage()} : std::vector<std::string>{});
        EXPECT_EQ(cash(), 0);
    }
    // This reads the popup left open by the last case, so FreeCoinsButton has to stay at the end
    // of the table.
    EXPECT_EQ(game->world().find("GenericPopup/Popup/Message")->getComponent<Text>()->text,
              "Failed \nRewarded video not available, Try again later.");
}

TEST_F(MenuPanel, EachDialogsAnswerClosesItAndOnlyYesFollowsItsLink) {
    const struct {
        const char* opener;
        const char* dialog;
        const char* answer;
        const char* link;  // opened by the answer
    } cases[] = {
        {"PrivacyButton", "Canvas/PrivacyPanel", "ReadButton", "https://example.com/fireline/privacy"},
        {"PrivacyButton", "Canvas/PrivacyPanel", "CloseButton", nullptr},
        {"MoreGamesButton", "Canvas/MoreGamesPanel", "YesButton", "https://example.com/fireline/more-games"},
        {"MoreGamesButton", "Canvas/MoreGamesPanel", "NoButton", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.answer);
        game.relaunch();
        SetUp();
        ASSERT_TRUE(test::press(game, kMain + c.opener));
        ASSERT_TRUE(shown(c.dialog));
        // Both counts are taken with the dialog already open, so the click that opened it is not
        // counted with the answer's own.
        const std::size_t icons = logged("Cross promotion: show icons MainMenu");
        const std::size_t clicks = logged("Sound: button click");
        ASSERT_TRUE(test::press(game, std::string(c.dialog) + "/Card/" + c.answer));
        EXPECT_FALSE(shown(c.dialog));
        EXPECT_TRUE(shown("Canvas/MainMenuPanel"));
        EXPECT_EQ(logged("Sound: button click"), clicks + 1);
        EXPECT_EQ(links(), c.link ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        // The icons are asked for again only by an answer that follows a link; a plain close adds
        // nothing.
        EXPECT_EQ(logged("Cross promotion: show icons MainMenu"), icons + (c.link ? 1 : 0));
    }
}

// Back goes to the topmost of what is shown; only on the main panel alone does it ask to leave.
TEST_F(MenuPanel, BackOpensTheExitDialogFromTheMainPanelOnlyAndClosesWhatIsOver) {
    const struct {
        const char* name;
        // The fixture is passed in, since these lambdas capture nothing.
        std::function<void(MenuPanel&)> open;
        const char* closed;  // what back closes, if anything
        bool asksToLeave;
    } cases[] = {
        {"main panel", [](MenuPanel&) {}, nullptr, true},
        {"level panel",
         [](MenuPanel& m) {
             // The level panel is reached through the mode panel, so this case takes two presses.
             ASSERT_TRUE(test::press(m.game, kMain + "StartButton"));
             ASSERT_TRUE(test::press(m.game, "Canvas/ModePanel/Missions"));
         },
         "Canvas/LevelSelectionPanel", false},
        {"mode panel", [](MenuPanel& m) { ASSERT_TRUE(test::press(m.game, kMain + "StartButton")); },
         "Canvas/ModePanel", false},
        {"squad panel", [](MenuPanel& m) { ASSERT_TRUE(test::press(m.game, kMain + "SquadButton")); },
         "Canvas/TeamSelectionPanel", false},
        {"settings", [](MenuPanel& m) { ASSERT_TRUE(test::press(m.game, kMain + "SettingsButton")); },
         "SettingsPanel/Root", false},
        {"privacy dialog", [](MenuPanel& m) { ASSERT_TRUE(test::press(m.game, kMain + "PrivacyButton")); },
         "Canvas/PrivacyPanel", false},
        {"exit dialog", [](MenuPanel& m) { m.back(); }, "Canvas/ExitPanel", false},
        {"top bar's exit dialog",
         [](MenuPanel& m) { ASSERT_TRUE(test::press(m.game, "TopBar/Root/ExitButton")); }, "TopBar/ExitPanel",
         false},
    };
    for (const bool pad : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pad ? " by pad" : " by key"));
            game.relaunch();
            SetUp();
            // A failed assertion inside a lambda leaves only the lambda; the check that the panel
            // is shown is what then stops the test.
            c.open(*this);
            game->frame(kFrame);
            if (c.closed) {
                ASSERT_TRUE(shown(c.closed));
            }
            back(pad);
            if (c.closed) {
                EXPECT_FALSE(shown(c.closed));
            }
            // The main panel case is the only one that expects this dialog. In the exit dialog's
            // own case it must be gone again.
            EXPECT_EQ(shown("Canvas/ExitPanel"), c.asksToLeave);
            // Back alone never quits in these cases, not even where it opens the question.
            EXPECT_FALSE(game->quitRequested());
        }
    }
    // This rests on the table's order: the last case run is the top bar's exit dialog, which hid
    // the strip when it opened.
    EXPECT_TRUE(shown("TopBar/Root")) << "leaving the top bar's dialog brings the strip back";
}

TEST_F(MenuPanel, YesInEitherExitDialogQuitsTheGame) {
    for (const char* dialog : {"Canvas/ExitPanel", "TopBar/ExitPanel"}) {
        SCOPED_TRACE(dialog);
        game.relaunch();
        SetUp();
        // The two dialogs are reached differently: the top bar's by its own button, which also
        // hides the strip, and the canvas's by back.
        if (std::string(dialog) == "TopBar/ExitPanel") {
            ASSERT_TRUE(test::press(game, "TopBar/Root/ExitButton"));
            EXPECT_FALSE(shown("TopBar/Root"));
        } else {
            back();
        }
        ASSERT_TRUE(shown(dialog));
        // Opening the question must not count as the answer; only the press on Yes may raise the
        // request.
        EXPECT_FALSE(game->quitRequested());
        ASSERT_TRUE(test::press(game, std::string(dialog) + "/Card/YesButton"));
        EXPECT_TRUE(game->quitRequested());
    }
}

// The grant is the total when the button was pressed plus 100, whatever changed the total meanwhile.
TEST_F(MenuPanel, AWatchedVideoPaysTheTotalAtThePressPlusAHundredAndNothingElsePays) {
    const struct {
        const char* result;
        bool pays;
    } cases[] = {{"incentivized_result_complete", true}, {"incentivized_result_skipped", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        game.relaunch();
        SetUp();
        VideoAds ads;
        // The service is provided after SetUp because the controller that receives it comes with
        // the loaded menu scene, and every relaunch needs this done again.
        ASSERT_TRUE(ServiceSlot<AdvertService>::provide(*MainMenuController::instance(), ads));
        game->store().setInt("Cash", 500);
        ASSERT_TRUE(test::press(game, kMain + "FreeCoinsButton"));
        // The press must ask for exactly one video, and for this placement.
        ASSERT_EQ(ads.asked, std::vector<PlaceholderName>{PlaceholderName::MainMenuRewarded});
        game->store().setInt("Cash", 700);  // spent or earned while the video played
        ads.finish(c.result);
        game->frame(kFrame);
        // The total at the press was 500, so a completed video writes 600 over the 700 stored
        // meanwhile. Any other result leaves the 700 alone.
        EXPECT_EQ(cash(), c.pays ? 600 : 700);
        EXPECT_EQ(shown(kMain + "RewardPanel"), c.pays);
        EXPECT_FALSE(shown("GenericPopup/Popup"));
        // The reward panel closes by itself within this time, with no press.
        game.runSeconds(2.6);
        EXPECT_FALSE(shown(kMain + "RewardPanel"));
        // The ads object lives only for this pass of the loop, so the slot has to let go of it
        // before it is destroyed.
        ServiceSlot<AdvertService>::withdraw(ads);
    }
}

TEST_F(MenuPanel, TheLoadingScreenLoadsTheMissionSceneOfTheEnvironmentAndMode) {
    // Environments 0 and 3 lead to scenes 2 and 5 in either mode. For 1 and 2 the mode swaps the
    // pair: 1 gives scene 4 in mode 0 and 3 in mode 1, while 2 gives 3 and then 4. The last row
    // shows that mode 5 is treated like mode 1.
    const struct {
        int environment, mode, scene;
    } cases[] = {{0, 0, 2}, {0, 1, 2}, {1, 0, 4}, {1, 1, 3}, {2, 0, 3},
                 {2, 1, 4}, {3, 0, 5}, {3, 1, 5}, {1, 5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.environment) + " in mode " + std::to_string(c.mode));
        game.relaunch();
        // The choice is stored between the relaunch and SetUp, so it is already in place when the
        // menu scene loads.
        game->store().setInt("SelectedEnvironment", c.environment);
        game->store().setInt("SelectMode", c.mode);
        SetUp();
        MainMenuController::instance()->ShowLoadingScreen();
        // The two runs bracket the two-second wait: at 1.95 seconds the menu is still active, and
        // at 2.05 the mission has to be.
        game.runSeconds(1.95);
        EXPECT_EQ(game->activeSceneIndex(), 1) << "two seconds of loading screen first";
        game.runSeconds(0.1);
        EXPECT_EQ(game->activeSceneIndex(), c.scene);
    }
}

// The strip stays with the menus: the mission shows it again for its objectives.
TEST_F(MenuPanel, TheLoadingScreenHidesTheTopBarAndAMissingMissionBringsItBack) {
    // Environment 0 has a mission scene to load, while 7 stands for a choice that has none.
    for (const int environment : {0, 7}) {
        SCOPED_TRACE(environment);
        game.relaunch();
        game->store().setInt("SelectedEnvironment", environment);
        SetUp();
        MainMenuController::instance()->ShowLoadingScreen();
        // No frame is run in between, so the strip has to be hidden within the call itself.
        EXPECT_FALSE(shown("TopBar/Root"));
        game.runSeconds(2.1);
        if (environment == 0) {
            EXPECT_EQ(game->activeSceneIndex(), 2);
        } else {
            // With nothing to load, the player must land back on a usable menu: same scene,
            // loading screen gone and strip shown.
            EXPECT_EQ(game->activeSceneIndex(), 1);
            EXPECT_FALSE(shown("Canvas/LoadingScreenObj"));
            EXPECT_TRUE(shown("TopBar/Root"));
        }
    }
}

}  // namespace
}  // namespace fl
