// A person with a mouse and a keyboard plays through the X server: from the first start through the
// menus into the first mission, wins it, goes on to the next level, pauses and goes home; loses a mission
// and retries; leaves an endless run's result and a versus match's; every control is clicked where the
// game draws it, with the mouse as the game holds it.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "support/AssetsCopy.h"
#include "support/DrawingTest.h"
#include "support/FirelineProcess.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

class MissionByMouse : public test::WindowedGameTest {
  protected:
    // The game's assets with every component of the first mission's scene passed through `change`, so a
    // mission is lost in a test's time.
    std::filesystem::path assetsWhere(const std::function<void(nlohmann::json& component)>& change) {
        return test::assetsWithScene(assets_.path(), "gameplay.json", [&](nlohmann::json& scene) {
            const std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
                if (node.is_object() && node.contains("type")) {
                    change(node);
                }
                if (node.is_structured()) {
                    for (auto& item : node) {
                        walk(item);
                    }
                }
            };
            walk(scene);
        });
    }
    // The first mission's clock set to `seconds`: lost by standing still.
    std::filesystem::path assetsWithClock(int seconds) {
        return assetsWhere([seconds](nlohmann::json& component) {
            if (component.at("type") == "MyNPCWaveManager") {
                component["min"] = 0;
                component["sec"] = seconds;
            }
        });
    }
    // Soldiers whose every shot kills: an endless run, which has no clock, ends at the first hit.
    std::filesystem::path assetsWithDeadlySoldiers() {
        return assetsWhere([](nlohmann::json& component) {
            if (component.at("type") == "NPCAttack") {
                component["damage"] = 1000;
            }
        });
    }

    // Clicks each control in turn where it is drawn; the failure names the one that could not be clicked.
    static ::testing::AssertionResult clickThrough(WindowedGame& game,
                                                   std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            if (::testing::AssertionResult clicked = game.click(path); !clicked) {
                return clicked;
            }
        }
        return ::testing::AssertionSuccess();
    }
    static bool heldForLook(const ShownState& s) { return s.cursorLocked && !s.cursorShown; }
    static bool freeAndShown(const ShownState& s) { return !s.cursorLocked && s.cursorShown; }

    test::TempDir assets_;
};

TEST_F(MissionByMouse, FromTheFirstStartToTheNextLevelAndHome) {
    WindowedGame game(server(), {"--scene", "1", "--autokill", "0.5", "--seconds", "900"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(clickThrough(
        game, {"Canvas/PrivacyPolicyPanel/CloseButton", "Canvas/MainMenuPanel/StartButton",
               "Canvas/ModePanel/Missions", "Canvas/LevelSelectionPanel/Levels/Level0",
               "Canvas/LevelSelectionPanel/NextButton", "Canvas/ItemSelectionPanel/Weapon/SelectButton",
               "Canvas/GunMedicSelectionPanel/NextButton"}));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 2 && heldForLook(s); },
                               "the first mission holds the mouse for the look"));
    EXPECT_FALSE(game.state().touchControlsShown) << "no touch controls over a desktop's view";

    ASSERT_TRUE(game.waitForWidget("Canvas/CompletePanel/NextButton", 120));
    EXPECT_TRUE(freeAndShown(game.state())) << "the win lets go of the mouse";
    ASSERT_TRUE(game.click("Canvas/RateUsPanel/Stars/LaterButton")) << "a first win asks for a rating";
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) { return s.find("Canvas/RateUsPanel/Stars/LaterButton") == nullptr; },
        "the rating closes"));
    ASSERT_TRUE(game.click("Canvas/CompletePanel/NextButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) {
            return s.scene == 2 && heldForLook(s) && s.find("Canvas/CompletePanel/NextButton") == nullptr;
        },
        "the next level plays"));
    ASSERT_TRUE(game.waitForLog("Episode-1-level-2-play"));

    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(game.waitForWidget("Canvas/PausePanel/HomeButton"));
    EXPECT_TRUE(freeAndShown(game.state())) << "the pause lets go of the mouse";
    ASSERT_TRUE(game.click("Canvas/PausePanel/HomeButton"));
    ASSERT_TRUE(
        game.waitUntil([](const ShownState& s) { return s.scene == 1 && !s.cursorLocked; }, "the main menu"));
}

// The mouse moved about over the pause panel is not the look: after RESUME the view is where it was, even
// when the move onto RESUME and its press come in one frame, while the same moves in play turn it.
TEST_F(MissionByMouse, MovesMadeWhilePausedDoNotTurnTheViewAfterResume) {
    WindowedGame game(server(), {"--scene", "2"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 2 && heldForLook(s); },
                               "the mission holds the mouse for the look"));
    // The town above the HUD: the view of the world, nothing of the interface. Each picture is taken once
    // the view has come to rest, however slowly the game draws.
    const Picture first = game.screenshot();
    const Rect world{first.width * 0.47f, first.height * 0.17f, first.width * 0.3f, first.height * 0.24f};
    const auto atRest = [&game, &world] {
        game.pause(0.5);
        Picture last = game.screenshot();
        for (int i = 0; i < 30; ++i) {
            game.pause(0.5);
            Picture next = game.screenshot();
            const bool still = test::pictureDifference(last, next, world) < 1.0;
            last = std::move(next);
            if (still) {
                break;
            }
        }
        return last;
    };
    const Picture before = atRest();
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(game.waitForWidget("Canvas/PausePanel/ResumeButton"));
    game.moveBy(320, 60, 12);
    game.moveBy(-150, 90, 6);
    // A quick hand: the pointer lands on RESUME and presses it within one frame of the game.
    const Rect resume = game.state().find("Canvas/PausePanel/ResumeButton")->rect;
    game.moveTo(static_cast<int>(resume.x + resume.width / 2),
                static_cast<int>(resume.y + resume.height / 2));
    game.button(1, true);
    game.pause(0.05);
    game.button(1, false);
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) {
            return heldForLook(s) && s.find("Canvas/PausePanel/ResumeButton") == nullptr;
        },
        "play goes on"));
    const Picture resumed = atRest();
    game.moveBy(320, 60, 12);
    const Picture turned = atRest();
    const double still = test::pictureDifference(before, resumed, world);
    const double moved = test::pictureDifference(resumed, turned, world);
    EXPECT_GT(moved, 8.0) << "the same moves in play turn the view";
    EXPECT_LT(still, moved / 4) << "the view turned by moves made while paused";
}

TEST_F(MissionByMouse, ALostMissionIsRetriedAndLeftForHome) {
    WindowedGame game(server(), {"--scene", "2", "--assets", assetsWithClock(4).string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitForWidget("Canvas/FailPanel/RestartButton", 60));
    EXPECT_TRUE(freeAndShown(game.state()));
    ASSERT_TRUE(game.click("Canvas/FailPanel/RestartButton"));
    ASSERT_TRUE(game.waitUntil(
        [](const ShownState& s) { return s.find("Canvas/FailPanel/RestartButton") == nullptr; },
        "the mission starts over"));
    ASSERT_TRUE(game.waitForWidget("Canvas/FailPanel/HomeButton", 60));
    ASSERT_TRUE(game.click("Canvas/FailPanel/HomeButton"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 1; }, "the main menu"));
}

// From the menu into an endless run; its result panel, when the clock has run out, is left by HOME.
TEST_F(MissionByMouse, AnEndlessRunIsLeftForHomeFromItsResult) {
    WindowedGame game(server(), {"--scene", "1", "--assets", assetsWithDeadlySoldiers().string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(
        clickThrough(game, {"Canvas/PrivacyPolicyPanel/CloseButton", "Canvas/MainMenuPanel/StartButton",
                            "Canvas/ModePanel/Endless", "Canvas/ItemSelectionPanel/Weapon/SelectButton",
                            "Canvas/GunMedicSelectionPanel/NextButton"}));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 2 && heldForLook(s); },
                               "the endless run holds the mouse"));
    ASSERT_TRUE(game.waitForWidget("Canvas/EndlessFailPanel/HomeButton", 90));
    EXPECT_TRUE(freeAndShown(game.state())) << "the result lets go of the mouse";
    EXPECT_NE(game.state().textContaining("Kills this run"), nullptr);
    ASSERT_TRUE(game.click("Canvas/EndlessFailPanel/HomeButton"));
    ASSERT_TRUE(
        game.waitUntil([](const ShownState& s) { return s.scene == 1 && !s.cursorLocked; }, "the main menu"));
}

// From the menu into a versus match on the first map; its result, when the clock has run out, goes on by
// CONTINUE to the lost match's panel, and that one home.
TEST_F(MissionByMouse, AVersusMatchsResultGoesOnByContinue) {
    WindowedGame game(server(), {"--scene", "1", "--assets", assetsWithClock(4).string()});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(clickThrough(
        game, {"Canvas/PrivacyPolicyPanel/CloseButton", "Canvas/MainMenuPanel/StartButton",
               "Canvas/ModePanel/Versus", "Canvas/LevelSelectionPanel/VersusMaps/Env0",
               "Canvas/LevelSelectionPanel/NextButton", "Canvas/ItemSelectionPanel/Weapon/SelectButton",
               "Canvas/GunMedicSelectionPanel/NextButton"}));
    ASSERT_TRUE(game.waitForWidget("Canvas/VersusPanel/ContinueButton", 60));
    EXPECT_TRUE(freeAndShown(game.state())) << "the result lets go of the mouse";
    ASSERT_TRUE(game.click("Canvas/VersusPanel/ContinueButton"));
    ASSERT_TRUE(game.waitForWidget("Canvas/FailPanel/HomeButton"));
    EXPECT_TRUE(game.waitUntil(
        [](const ShownState& s) { return s.find("Canvas/VersusPanel/ContinueButton") == nullptr; },
        "CONTINUE closes the result"));
    ASSERT_TRUE(game.click("Canvas/FailPanel/HomeButton"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 1; }, "the main menu"));
}

}  // namespace
}  // namespace fl
