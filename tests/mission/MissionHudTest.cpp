// The mission's interface pieces: the single-list levels' interface controller in its own small scene, the
// revive countdown, the versus intro and the coin labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/GameTypes.h"
#include "core/PlayerSlot.h"
#include "mission/UIController.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/CameraControl.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A file that cannot be opened gives an empty string here, without an exception.
std::string shippedScene(const char* file) {
    std::ifstream in(std::filesystem::path(FIRELINE_ASSETS_DIR) / "scenes" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One scene at build index 2, loaded and given its first frame.
class OneScene {
  public:
    // Loading happens in the constructor, so a test that must write settings before the load has
    // to use TestEngine directly. A constructor cannot use ASSERT, hence EXPECT.
    explicit OneScene(const std::string& scene) : game_({{2, scene}}, registerGameTypes) {
        EXPECT_FALSE(game_->loadSceneNow(2));
        frame();
    }
    Engine& engine() { return *game_; }
    void frame(float seconds = kFrame) { game_->frame(seconds); }
    void run(double seconds) { game_.runSeconds(seconds); }
    // The search includes inactive objects, since shown() must be able to answer false for a panel
    // that is switched off and text() must read hidden labels.
    GameObject& object(const std::string& path) {
        GameObject* o = game_->world().findIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // A child counts as hidden when a parent is switched off, which is why several tests first
    // call ShowPlayerCOntrols(true) before looking at anything under Canvas/GamePlay.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    bool press(const std::string& path) { return object(path).getComponent<Button>()->press(); }
    float timeScale() { return game_->time().timeScale(); }

  private:
    test::TestEngine game_;
};

class Interface : public ::testing::Test {
  protected:
    Interface() : scene_(shippedScene("uicontroller_test.json")) {}
    // Valid because scene_ is built, and its first frame played, before a test body runs.
    UIController& ui() { return *UIController::instance(); }
    OneScene scene_;
};

TEST_F(Interface, WhenCreatedHidesTheControlsAndLoadingAndFindsTheCamera) {
    ASSERT_NE(UIController::instance(), nullptr);
    EXPECT_FALSE(scene_.shown("Canvas/PlayerControls"));
    EXPECT_FALSE(scene_.shown("Canvas/GamePlay"));
    EXPECT_FALSE(scene_.shown("Canvas/LoadingPanel"));
    // The main camera holds the player slot the interface reaches the player through.
    EXPECT_EQ(PlayerSlot::get(), CameraControl::main());
    ui().ShowPlayerCOntrols(true);
    EXPECT_TRUE(scene_.shown("Canvas/PlayerControls"));
    EXPECT_TRUE(scene_.shown("Canvas/GamePlay"));
    ui().SHowEnemyCountObj(false);
    EXPECT_FALSE(scene_.shown("Canvas/GamePlay/EnemyCount"));
    // The count's parent was just hidden, so this also shows that the text is written while it
    // cannot be seen.
    ui().EnemyCountUpdate(17);
    EXPECT_EQ(scene_.text("Canvas/GamePlay/EnemyCount/Count"), "17");
}

TEST_F(Interface, OutcomeAndPausePanelsStopGameTimeAndTheObjectiveOkRestoresIt) {
    struct Case {
        void (UIController::*show)();
        const char* panel;
        const char* logged;
        const char* advert;
    };
    const Case cases[] = {
        {&UIController::ShowLevelCompletePanel, "Canvas/LevelCompletePanel", "UICONTROLLER: LevelComplete",
         "interstitial GamePlayComplete"},
        {&UIController::ShowLevelFailedPanel, "Canvas/LevelFailedPanel", "UICONTROLLER: Levelfail",
         "interstitial GamePlayFail"},
        {&UIController::ShowPausePanel, "Canvas/PausePanel", "UICONTROLLER: LevelPause",
         "interstitial PauseBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Emptied for each case, so that a line logged by an earlier panel cannot satisfy the
        // checks below.
        scene_.engine().log().clear();
        EXPECT_FALSE(scene_.shown(c.panel));
        (ui().*c.show)();
        EXPECT_TRUE(scene_.shown(c.panel));
        EXPECT_EQ(scene_.timeScale(), 0.0f);
        EXPECT_TRUE(scene_.engine().log().contains(c.logged));
        EXPECT_TRUE(scene_.engine().log().contains(c.advert));
        // The objective panel's OK button serves here to bring the time scale back from 0 to 1,
        // which the next case needs for its own check of 0 to mean anything.
        ui().ShowObjectivePanel("Reach the radio mast");
        EXPECT_EQ(scene_.text("Canvas/ObjectivePanel/Objective"), "Reach the radio mast");
        EXPECT_TRUE(scene_.press("Canvas/ObjectivePanel/OkButton"));
        EXPECT_FALSE(scene_.shown("Canvas/ObjectivePanel"));
        EXPECT_EQ(scene_.timeScale(), 1.0f);
        // Switched off by hand, so that no outcome or pause panel stays open into the next case.
        scene_.object(c.panel).setActive(false);
    }
}

TEST_F(Interface, ThePauseAndViewButtonsAreAttachedWhenCreated) {
    // The buttons lie under Canvas/GamePlay, which is hidden on creation. The test attaches no
    // handlers itself, so a press that works proves the controller did.
    ui().ShowPlayerCOntrols(true);
    EXPECT_TRUE(scene_.press("Canvas/GamePlay/PauseButton"));
    EXPECT_TRUE(scene_.shown("Canvas/PausePanel"));
    EXPECT_EQ(scene_.timeScale(), 0.0f);
    CameraControl* camera = CameraControl::main();
    ASSERT_NE(camera, nullptr);
    // Read instead of assumed, so the test holds for either starting view. The two presses come
    // while the time scale is 0, so changing the view does not wait for game time.
    const bool before = camera->isThirdPerson();
    EXPECT_TRUE(scene_.press("Canvas/GamePlay/ChangeViewButton"));
    EXPECT_NE(camera->isThirdPerson(), before);
    EXPECT_TRUE(scene_.press("Canvas/GamePlay/ChangeViewButton"));
    EXPECT_EQ(camera->isThirdPerson(), before);
}

TEST_F(Interface, TwoHeadshotsCloseTogetherHideTheBanner1Point2SecondsAfterTheFirst) {
    ui().ShowPlayerCOntrols(true);
    ui().ShowHeadshotTxt();
    EXPECT_TRUE(scene_.shown("Canvas/GamePlay/Headshot"));
    EXPECT_TRUE(scene_.engine().log().contains("Headshot kill"));
    // Counted from the first headshot, the second comes at 0.6 s, the banner is still up at 1.1 s
    // and gone at 1.3 s. A hide restarted by the second would come only at 1.8 s.
    scene_.run(0.6);
    ui().ShowHeadshotTxt();
    scene_.run(0.5);
    EXPECT_TRUE(scene_.shown("Canvas/GamePlay/Headshot"));
    scene_.run(0.2);
    EXPECT_FALSE(scene_.shown("Canvas/GamePlay/Headshot")) << "the first kill's hide ends the banner";
}

TEST_F(Interface, TheFadeDarkensOverTwoSecondsLightensOverTwoMoreAndThenHides) {
    ui().FadeIn();
    const Image& fader = *scene_.object("Canvas/Fader").getComponent<Image>();
    EXPECT_TRUE(scene_.shown("Canvas/Fader"));
    // The alpha rises to 1 over 2 s and falls back over 2 s: about 0.5 at 1 s, nearly 1 at 2.05 s,
    // about 0.48 at 3.05 s, and hidden with alpha 0 by 4.15 s.
    scene_.run(1.0);
    EXPECT_NEAR(fader.color.a, 0.5f, 0.05f);
    scene_.run(1.05);
    EXPECT_GT(fader.color.a, 0.9f);
    scene_.run(1.0);
    EXPECT_NEAR(fader.color.a, 0.5f, 0.06f);
    EXPECT_TRUE(scene_.shown("Canvas/Fader"));
    scene_.run(1.1);
    EXPECT_FALSE(scene_.shown("Canvas/Fader"));
    EXPECT_EQ(fader.color.a, 0.0f);
}

TEST_F(Interface, TheFadeStandsStillWhileGameTimeIsStopped) {
    ui().FadeIn();
    // Stops the fade partway, at an alpha of about 0.25, so that either a further rise or a reset
    // would show.
    scene_.run(0.5);
    const float alpha = scene_.object("Canvas/Fader").getComponent<Image>()->color.a;
    scene_.engine().time().setTimeScale(0.0f);
    scene_.run(1.0);
    EXPECT_EQ(scene_.object("Canvas/Fader").getComponent<Image>()->color.a, alpha);
}

TEST_F(Interface, HidingTheCutSceneFadesAndReturnsTheControlsTwoSecondsLater) {
    ui().StartHidingScene();
    // The checks at 1.9 s and 2.1 s stand on either side of the two-second delay.
    scene_.run(1.9);
    EXPECT_FALSE(scene_.shown("Canvas/PlayerControls"));
    scene_.run(0.2);
    EXPECT_TRUE(scene_.shown("Canvas/PlayerControls"));
    EXPECT_TRUE(scene_.shown("Canvas/GamePlay"));
}

TEST(InterfaceSingleInstance, ASecondControllerRemovesItsOwnObject) {
    OneScene scene(R"({ "name": "Two", "objects": [
        { "name": "First", "components": [ { "type": "UIController" } ] },
        { "name": "Second", "components": [ { "type": "UIController" } ] } ] })");
    // A frame beyond the constructor's own, so the second object's removal is complete before the
    // lookups.
    scene.frame();
    ASSERT_NE(UIController::instance(), nullptr);
    EXPECT_EQ(&UIController::instance()->gameObject(), scene.engine().world().find("First"));
    EXPECT_EQ(scene.engine().world().find("Second"), nullptr);
}

// The countdown writes to the Text on its own object, so switching that object off and on restarts
// both together.
const char* kCountdownScene = R"({ "name": "Revive", "objects": [
    { "name": "Countdown", "components": [ { "type": "Text" }, { "type": "RebornCountdown", "text": "Countdown" } ] }
] })";

TEST(RebornCountdownLabel, ShowsTheSecondsLeftRoundingHalvesToEven) {
    // Frames of a quarter second land the time left exactly on halves.
    struct Case {
        int quarters;
        const char* shown;
    };
    // The time left is 3 minus a quarter per frame: 2 frames leave 2.5, shown as 2, while 6 leave
    // 1.5, also shown as 2, and 10 leave 0.5, shown as 0. After 13 frames it is -0.25 and the
    // label still reads 0.
    const Case cases[] = {{1, "3"}, {2, "2"}, {3, "2"}, {6, "2"}, {7, "1"}, {10, "0"}, {12, "0"}, {13, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarters);
        // OneScene would not do here: its constructor plays a 1/60 s frame, which would move the
        // time left off the exact halves. A new engine per case restarts the count.
        test::TestEngine game({{2, kCountdownScene}}, registerGameTypes);
        ASSERT_FALSE(game->loadSceneNow(2));
        for (int i = 0; i < c.quarters; ++i) {
            game->frame(0.25f);
        }
        const std::string shown = game->world().find("Countdown")->getComponent<Text>()->text;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(RebornCountdownLabel, EveryShowingStartsAgainFromThree) {
    OneScene scene(kCountdownScene);
    scene.run(2.0);
    // Just under one second is left, since the constructor's frame counts too, and it rounds to 1.
    EXPECT_EQ(scene.text("Countdown"), "1");
    scene.object("Countdown").setActive(false);
    scene.object("Countdown").setActive(true);
    // No frame is played after the object is switched on, so the 3 is written at activation and
    // not by a later update.
    EXPECT_EQ(scene.text("Countdown"), "3");
    scene.engine().time().setTimeScale(0.0f);
    scene.run(1.0);
    EXPECT_EQ(scene.text("Countdown"), "3") << "the countdown follows game time";
}

TEST(VersusIntro, ShowsFourSecondsOfRealTimeWhileGameTimeStandsStill) {
    OneScene scene(R"({ "name": "Versus", "objects": [
        { "name": "Intro", "components": [ { "type": "versusScreenScript" } ] } ] })");
    scene.engine().time().setTimeScale(0.0f);
    const double gameTime = scene.engine().time().gameTime();
    // With the time scale at 0, only real time can end the intro. It is still up after 3.9 s and
    // gone after 4.1 s.
    scene.run(3.9);
    EXPECT_TRUE(scene.shown("Intro"));
    EXPECT_EQ(scene.engine().time().gameTime(), gameTime);
    scene.run(0.2);
    EXPECT_FALSE(scene.shown("Intro"));
}

TEST(VersusIntro, TheMatchSceneShowsItAtTheStartOfAVersusMatchOnly) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        test::TestEngine game({{2, shippedScene("gameplay.json")}}, registerGameTypes);
        // Written between creating the engine and loading the scene, so that the mode is in place
        // when the scene starts.
        game->store().setInt("SelectMode", mode);
        ASSERT_FALSE(game->loadSceneNow(2));
        game->frame(kFrame);
        GameObject* intro = game->world().findIncludingInactive("Canvas/VersusLoading");
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->activeInHierarchy(), mode == 1);
        // Past the intro's 4 s, so it is gone in mode 1 as well; in mode 0 it was never shown.
        game.runSeconds(4.2);
        EXPECT_FALSE(intro->activeInHierarchy());
    }
}

TEST(CoinLabels, FollowTheCoinBalanceEveryFrame) {
    OneScene scene(R"({ "name": "Shop", "objects": [
        { "name": "Menu", "components": [ { "type": "Text" } ] },
        { "name": "Gun", "components": [ { "type": "Text" } ] },
        { "name": "Labels", "components": [ { "type": "ShowScore", "MenuScore": "Menu", "GunScore": "Gun" } ] }
    ] })");
    for (const int cash : {0, 250, 1999}) {
        scene.engine().store().setInt("Cash", cash);
        // One frame is enough for both labels to take up a balance changed directly in the store,
        // with no call to the labels.
        scene.frame();
        EXPECT_EQ(scene.text("Menu"), std::to_string(cash));
        EXPECT_EQ(scene.text("Gun"), std::to_string(cash));
    }
}

}  // namespace
}  // namespace fl
