// A person with a mouse and a keyboard plays through the X server: from the first start through the
// menus into the first mission, wins it, goes on to the next level, pauses and goes home; loses a mission
// and retries; every control is clicked where the game draws it, with the mouse as the game holds it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/FirelineProcess.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

class MissionByMouse : public test::WindowedGameTest {
  protected:
    // The game's assets with the first mission's clock set to `seconds`, so a mission is lost in a test's
    // time by standing still.
    std::filesystem::path assetsWithClock(int seconds) {
        const std::filesystem::path source = FIRELINE_ASSETS_DIR;
        const std::filesystem::path assets = assets_.path();
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            if (entry.path().filename() != "scenes") {
                std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
            }
        }
        std::filesystem::create_directories(assets / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(source / "scenes")) {
            if (entry.path().filename() != "gameplay.json") {
                std::filesystem::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
            }
        }
        nlohmann::json scene = nlohmann::json::parse(test::readFile(source / "scenes" / "gameplay.json"));
        for (auto& object : scene.at("objects")) {
            if (!object.contains("components")) {
                continue;
            }
            for (auto& component : object.at("components")) {
                if (component.at("type") == "MyNPCWaveManager") {
                    component["min"] = 0;
                    component["sec"] = seconds;
                }
            }
        }
        std::ofstream(assets / "scenes" / "gameplay.json") << scene.dump();
        return assets;
    }

    static bool heldForLook(const ShownState& s) { return s.cursorLocked && !s.cursorShown; }
    static bool freeAndShown(const ShownState& s) { return !s.cursorLocked && s.cursorShown; }

    test::TempDir assets_;
};

TEST_F(MissionByMouse, FromTheFirstStartToTheNextLevelAndHome) {
    WindowedGame game(server(), {"--scene", "1", "--autokill", "0.5", "--seconds", "900"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/PrivacyPolicyPanel/CloseButton"));
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Missions"));
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/Levels/Level0"));
    ASSERT_TRUE(game.click("Canvas/LevelSelectionPanel/NextButton"));
    ASSERT_TRUE(game.click("Canvas/ItemSelectionPanel/Play"));
    ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 2 && heldForLook(s); },
                               "the first mission holds the mouse for the look"));
    EXPECT_FALSE(game.state().touchControlsShown) << "no touch controls over a desktop's view";

    ASSERT_TRUE(game.waitForWidget("Canvas/CompletePanel/NextButton", 120));
    EXPECT_TRUE(freeAndShown(game.state())) << "the win lets go of the mouse";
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

}  // namespace
}  // namespace fl
