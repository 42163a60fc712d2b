// A person with a mouse picks the training ground's levels from the menu through the X server and plays
// them to their end: the destination level, whose destination appears once its enemies are down, and the
// wave level, won when its waves are over. Enemies fall to --autokill; the rest is clicks where the game
// draws its controls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "support/AssetsCopy.h"
#include "support/WindowedGame.h"

namespace fl {
namespace {

using test::ShownState;
using test::WindowedGame;

constexpr int kTrainingScene = 6;

class TrainingByMouse : public test::WindowedGameTest {
  protected:
    void SetUp() override {
        test::WindowedGameTest::SetUp();
        Log log;
        auto store = PreferenceStore::open(data_.path() / "preferences.sqlite", log);
        store->setInt("OnlyOnce", 1);
        store->setInt("CompletedLevels", 3);  // every training level open
    }

    // The game's assets, with the training ground made quick to play: the destination appears where the
    // player starts, and the waves' warm-ups are short.
    std::filesystem::path quickAssets() {
        return test::assetsWithScene(assets_.path(), "objective.json", [](nlohmann::json& scene) {
            for (auto& level : scene["objects"][1]["children"]) {
                nlohmann::json start;
                for (auto& child : level["children"]) {
                    if (child["name"] == "Start") {
                        start = child["position"];
                    } else if (child["name"] == "Destination") {
                        child["position"] = start;
                    } else if (child["name"] == "Waves") {
                        child["components"][0]["warmupTime"] = 1;
                    }
                }
            }
        });
    }

    static bool heldForLook(const ShownState& s) { return s.cursorLocked && !s.cursorShown; }

    // From the main panel through the modes and the training list to level `level`'s objective, then on
    // into the level and to its complete panel, and home.
    static void playFromTheMenu(WindowedGame& game, int level, const char* objective) {
        SCOPED_TRACE(objective);
        for (const std::string& path :
             {std::string("Canvas/MainMenuPanel/StartButton"), std::string("Canvas/ModePanel/Training"),
              "Canvas/TrainingPanel/Levels/Level" + std::to_string(level),
              std::string("Canvas/TrainingPanel/PlayButton"),
              std::string("Canvas/ItemSelectionPanel/Weapon/SelectButton"),
              std::string("Canvas/GunMedicSelectionPanel/NextButton")}) {
            ASSERT_TRUE(game.click(path));
        }
        ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == kTrainingScene; },
                                   "the training ground loads"));
        ASSERT_TRUE(game.waitForWidget("Canvas/ObjectivePanel/OkButton"));
        EXPECT_NE(game.state().textContaining(objective), nullptr) << "the level's own objective";
        ASSERT_TRUE(game.click("Canvas/ObjectivePanel/OkButton"));
        ASSERT_TRUE(game.waitUntil(heldForLook, "the level holds the mouse for the look"));
        ASSERT_TRUE(game.waitForWidget("Canvas/LevelCompletePanel/HomeButton", 120));
        ASSERT_TRUE(game.click("Canvas/LevelCompletePanel/HomeButton"));
        ASSERT_TRUE(game.waitUntil([](const ShownState& s) { return s.scene == 1 && !s.cursorLocked; },
                                   "the main menu"));
    }

    test::TempDir data_;
    test::TempDir assets_;
};

TEST_F(TrainingByMouse, ADestinationLevelAndAWaveLevelArePlayedFromTheMenu) {
    WindowedGame game(
        server(),
        {"--scene", "1", "--autokill", "0.3", "--seconds", "900", "--assets", quickAssets().string()}, {},
        data_.path());
    ASSERT_TRUE(game.started());
    playFromTheMenu(game, 2, "reach the destination");
    playFromTheMenu(game, 3, "Survive three waves");
}

// Back on the training list, by its button and by Escape, goes back to the modes.
TEST_F(TrainingByMouse, TheTrainingListGoesBackToTheModes) {
    WindowedGame game(server(), {"--scene", "1"}, {}, data_.path());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.click("Canvas/MainMenuPanel/StartButton"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Training"));
    ASSERT_TRUE(game.click("Canvas/TrainingPanel/BackButton"));
    ASSERT_TRUE(game.click("Canvas/ModePanel/Training"));
    ASSERT_TRUE(game.tap("Escape"));
    ASSERT_TRUE(game.waitForWidget("Canvas/ModePanel/Training"));
    EXPECT_EQ(game.state().find("Canvas/TrainingPanel/PlayButton"), nullptr);
}

}  // namespace
}  // namespace fl
