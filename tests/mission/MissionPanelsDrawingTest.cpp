// The mission's panels in a window: each is left by clicks at the drawn positions of its buttons, sent
// through the window's own event queue, and what a shown panel covers takes no press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/GameStat.h"
#include "platform/input/OnScreenControls.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

class MissionPanels : public test::DrawingTest {
  protected:
    Rect rectOf(const std::string& path) {
        const GameObject* target = engine().world().find(path);
        for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
            if (e.object == target) {
                return e.rect;
            }
        }
        ADD_FAILURE() << path << " is not laid out";
        return {};
    }
    void click(const std::string& path) {
        const Rect r = rectOf(path);
        clickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void clickAt(float x, float y) {
        pushMouseButton(true, x, y);
        pushMouseButton(false, x, y);
        pumpEvents();
        playOn(1.0 / 60.0);
    }
    bool shown(const std::string& path) {
        const GameObject* o = engine().world().findIncludingInactive(path);
        return o != nullptr && o->activeInHierarchy();
    }
    bool controlsOn() {
        const GameObject* player = engine().world().find("Player");
        const OnScreenControls* c = player ? player->getComponent<OnScreenControls>() : nullptr;
        return c != nullptr && c->enabled();
    }
};

TEST_F(MissionPanels, PauseResumesAndGoesHome) {
    play(2, 1.0);
    ASSERT_TRUE(controlsOn());
    click("Canvas/GamePlay/PauseButton");
    ASSERT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    EXPECT_FALSE(controlsOn());

    click("Canvas/PausePanel/ResumeButton");
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_TRUE(controlsOn());
    const double before = engine().time().gameTime();
    playOn(0.5);
    EXPECT_GT(engine().time().gameTime(), before + 0.4);

    click("Canvas/GamePlay/PauseButton");
    ASSERT_TRUE(shown("Canvas/PausePanel"));
    click("Canvas/PausePanel/HomeButton");
    playOn(0.1);
    EXPECT_EQ(engine().activeSceneIndex(), 1);
}

TEST_F(MissionPanels, TheWinIsLeftByNextAndHomeAndTheStatsCoverNeither) {
    for (const char* leave : {"NextButton", "HomeButton"}) {
        play(2, 1.0);
        GameStat::instance()->CompleteFun();
        playOn(1.5);  // the stats come a second of real time later
        ASSERT_TRUE(shown("Canvas/CompletePanel"));
        ASSERT_TRUE(shown("Canvas/StatsPanel"));
        EXPECT_FALSE(controlsOn());
        const Rect stats = rectOf("Canvas/StatsPanel/Card");
        const Rect button = rectOf(std::string("Canvas/CompletePanel/") + leave);
        EXPECT_TRUE(stats.x + stats.width <= button.x || button.x + button.width <= stats.x) << leave;

        // The pause button lies under the panel's dimmed screen: a click on it does nothing.
        click("Canvas/GamePlay/PauseButton");
        EXPECT_FALSE(shown("Canvas/PausePanel"));

        // The first level won asks for a rating over the panel; the second does not.
        const bool asksRating = std::string(leave) == "NextButton";
        ASSERT_EQ(shown("Canvas/RateUsPanel"), asksRating) << leave;
        if (asksRating) {
            click("Canvas/RateUsPanel/Stars/LaterButton");
            EXPECT_FALSE(shown("Canvas/RateUsPanel"));
        }

        const GameStat* won = GameStat::instance();
        click(std::string("Canvas/CompletePanel/") + leave);
        playOn(0.1);
        EXPECT_NE(GameStat::instance(), won) << leave;
        EXPECT_EQ(engine().activeSceneIndex(), std::string(leave) == "NextButton" ? 2 : 1);
    }
}

// The loss panels of each mode, left by a click on each of their buttons where it is drawn.
TEST_F(MissionPanels, EveryLossPanelIsLeftByEachOfItsButtons) {
    const struct {
        const char* endless;
        const char* panel;
        const char* button;
        int scene;
    } cases[] = {
        {"No", "Canvas/FailPanel", "RestartButton", 2},
        {"No", "Canvas/FailPanel", "HomeButton", 1},
        {"Yes", "Canvas/EndlessFailPanel", "RestartButton", 2},
        {"Yes", "Canvas/EndlessFailPanel", "HomeButton", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        engine().store().setString("InfiniteMode", c.endless);
        play(2, 1.0);
        GameStat::instance()->FailFun("health");
        playOn(1.5);
        ASSERT_TRUE(shown(c.panel));
        EXPECT_FALSE(controlsOn());
        const GameStat* lost = GameStat::instance();
        click(std::string(c.panel) + "/" + c.button);
        playOn(0.1);
        EXPECT_NE(GameStat::instance(), lost);
        EXPECT_EQ(engine().activeSceneIndex(), c.scene);
    }
}

// The versus result is left by its one button: a lost match goes on to the fail panel.
TEST_F(MissionPanels, TheVersusResultIsLeftByItsButton) {
    play(2, 1.0);
    GameStat::instance()->MultiplayerVictory("Defeat");
    playOn(0.1);
    ASSERT_TRUE(shown("Canvas/VersusPanel"));
    click("Canvas/VersusPanel/ContinueButton");
    playOn(1.5);
    EXPECT_FALSE(shown("Canvas/VersusPanel"));
    EXPECT_TRUE(shown("Canvas/FailPanel"));
}

// The privacy notice of a first start keeps every press off the menu until it is closed.
TEST_F(MissionPanels, ANoticeBlocksTheMenuUnderItUntilItIsClosed) {
    play(1, 0.5);
    ASSERT_TRUE(shown("Canvas/PrivacyPolicyPanel"));
    click("Canvas/MainMenuPanel/StartButton");
    EXPECT_FALSE(shown("Canvas/ModePanel"));
    click("Canvas/PrivacyPolicyPanel/CloseButton");
    EXPECT_FALSE(shown("Canvas/PrivacyPolicyPanel"));
    click("Canvas/MainMenuPanel/StartButton");
    EXPECT_TRUE(shown("Canvas/ModePanel"));
}

// Each environment is drawn, and none looks like another.
TEST_F(MissionPanels, EachEnvironmentIsDrawnAndLooksItsOwn) {
    std::vector<Picture> shots;
    for (const int scene : {2, 3, 4, 5}) {
        shots.push_back(play(scene, 0.3));
        EXPECT_GT(test::colourCount(shots.back()), 40u) << scene;
    }
    for (std::size_t a = 0; a < shots.size(); ++a) {
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            EXPECT_GT(test::pictureDifference(shots[a], shots[b]), 8.0) << a + 2 << " and " << b + 2;
        }
    }
}

}  // namespace
}  // namespace fl
