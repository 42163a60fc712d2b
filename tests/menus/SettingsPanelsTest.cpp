/*
 * Drives the settings switches and the sensitivity slider and checks what follows a press: the
 * stored preference, the row's picture and word, and what the audio sources or the player's look
 * received. The fixture boots through scene 0 so the sound manager exists, then loads the menu or
 * a mission; its helpers find objects by path, hidden ones included. A preference goes from a
 * press into the store and comes back when a panel is shown or the game relaunches. The saved
 * sensitivity is three times the slider value, so 0.5 stores 1.5.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "core/OrvSoundManager.h"
#include "core/SoundService.h"
#include "menus/GamePlayPanel.h"
#include "menus/MainMenuController.h"
#include "menus/PausePanell.h"
#include "menus/SettingsPanel.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/GameEngine.h"
#include "support/Press.h"

namespace fl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kSettings = "SettingsPanel/Root";
constexpr const char* kPause = "Canvas/PausePanel";

// Stands in for the player's look and the player: what the pause panel hands them by name.
class PlayerProbe : public Component {
  public:
    static constexpr const char* kTypeName = "PlayerProbe";
    // Lists the methods under the names that messages use, so a call by name can find them. The
    // type must also be in the engine's registry, which the tests see to before they boot.
    static void describe(TypeBuilder<PlayerProbe>& t) {
        t.method("SetTouchSmoothing", &PlayerProbe::SetTouchSmoothing)
            .method("AutoFire", &PlayerProbe::AutoFire);
    }
    // Keeps the values in call order, so a test can check how often the look was told as well as
    // the latest value.
    std::vector<float> smoothing;
    int autoFireTaps = 0;
    void SetTouchSmoothing(float value) { smoothing.push_back(value); }
    void AutoFire() { ++autoFireTaps; }
};

using Config = GameConfiguration;

// GoogleTest builds a new fixture object for each test, so game_ starts anew and preferences set
// by one test do not reach the next.
class SettingsPanels : public ::testing::Test {
  protected:
    // The game from its first scene (the sound manager), then `scene`.
    void boot(int scene) {
        // loadSceneNow returns something that is true on failure, hence ASSERT_FALSE. The frame
        // lets scene 0 run before the second load replaces it; sfx() and music() depend on the
        // manager it brings. A fatal assertion here leaves boot, not the test that called it.
        ASSERT_FALSE(game_->loadSceneNow(0));
        game_->frame(kFrame);
        ASSERT_FALSE(game_->loadSceneNow(scene));
    }
    template <class T>
    T& at(const std::string& path) {
        // Inactive objects are included because rows and panels are also read while hidden. The
        // object must carry a T, since the component is dereferenced straight away.
        GameObject* o = game_->world().findIncludingInactive(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<T>();
    }
    const std::string& picture(const std::string& path) { return at<Image>(path).picture; }
    const std::string& words(const std::string& path) { return at<Text>(path).text; }
    // Looked up through the singleton at each call instead of being kept, because a reference held
    // across relaunch() would belong to the previous run.
    static AudioSource& sfx() { return *OrvSoundManager::Instance()->_audioSourceSFX.get(); }
    static AudioSource& music() { return *OrvSoundManager::Instance()->_audioSourceMusic.get(); }
    PreferenceStore& store() { return game_->store(); }
    void back() {
        // Down and up get a frame each, so the game sees one complete press and the key is not
        // still held for the next call.
        game_->input().injectKey(SDL_SCANCODE_ESCAPE, true);
        game_->frame(kFrame);
        game_->input().injectKey(SDL_SCANCODE_ESCAPE, false);
        game_->frame(kFrame);
    }

    test::GameEngine game_;
};

// Goes through sound, music and sensitivity in turn, leaves all three off their defaults and
// relaunches, so the closing checks compare against values that a fresh install would not show.
TEST_F(SettingsPanels, TheMenuSettingsWriteTheirKeysAndARestartShowsThem) {
    boot(1);
    game_->frame(kFrame);
    const std::string root = kSettings;
    ASSERT_TRUE(test::press(game_, "Canvas/MainMenuPanel/SettingsButton"));
    EXPECT_TRUE(SettingsPanel::Instance()->shown());
    EXPECT_TRUE(MainMenuController::CamsAreoff);
    EXPECT_FLOAT_EQ(at<Slider>(root + "/Sensitivity").value, 0.2f) << "a fresh install shows 0.6 / 3";
    for (const char* row : {"/SoundButton", "/MusicButton"}) {
        EXPECT_EQ(picture(root + row + "/Icon"), "switch_on.png") << row;
        EXPECT_EQ(words(root + row + "/State"), "ON") << row;
    }

    ASSERT_TRUE(test::press(game_, root + "/SoundButton"));
    // The default of -1 is neither 0 nor 1, so a key that was not written fails the check instead
    // of passing for "off".
    EXPECT_EQ(store().getInt("isSoundON", -1), 0);
    EXPECT_EQ(picture(root + "/SoundButton/Icon"), "switch_off.png");
    EXPECT_EQ(words(root + "/SoundButton/State"), "OFF");
    EXPECT_FALSE(sfx().isPlaying()) << "the click after the switch is silent now";
    ASSERT_TRUE(test::press(game_, root + "/SoundButton"));
    EXPECT_EQ(store().getInt("isSoundON", -1), 1);
    EXPECT_EQ(words(root + "/SoundButton/State"), "ON");
    EXPECT_EQ(sfx().clip(), "click");
    EXPECT_TRUE(sfx().isPlaying());

    // Fatal because the later check that the music stopped would prove nothing if it had not been
    // playing.
    ASSERT_TRUE(music().isPlaying()) << "the menu's music";
    ASSERT_TRUE(test::press(game_, root + "/MusicButton"));
    EXPECT_EQ(store().getInt("isMusicON", -1), 0);
    EXPECT_EQ(words(root + "/MusicButton/State"), "OFF");
    EXPECT_FALSE(music().isPlaying()) << "stopped while it played";
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    ASSERT_TRUE(test::press(game_, root + "/MusicButton"));
    EXPECT_EQ(words(root + "/MusicButton/State"), "ON");
    EXPECT_EQ(music().clip(), "Music_MainMenu");
    EXPECT_TRUE(music().isPlaying());

    at<Slider>(root + "/Sensitivity").setValue(0.5f);
    EXPECT_FLOAT_EQ(store().getFloat("touchsmooths", 0.0f), 1.5f);
    // Both switches are on again here, so one press each leaves them off for the relaunch. The
    // slider's 0.7 is stored as 2.1 and comes back as 2.1 / 3, which is why the later check allows
    // a small rounding error.
    ASSERT_TRUE(test::press(game_, root + "/SoundButton"));
    ASSERT_TRUE(test::press(game_, root + "/MusicButton"));
    at<Slider>(root + "/Sensitivity").setValue(0.7f);
    ASSERT_TRUE(test::press(game_, root + "/CloseButton"));
    EXPECT_FALSE(SettingsPanel::Instance()->shown());
    EXPECT_FALSE(MainMenuController::CamsAreoff);

    // The store outlives the relaunch but the scenes do not, so boot has to go through scene 0
    // again before sfx() and music() can be used.
    game_.relaunch();
    boot(1);
    game_->frame(kFrame);
    EXPECT_FALSE(music().isPlaying()) << "the menu's music stays off";
    ASSERT_TRUE(test::press(game_, "Canvas/MainMenuPanel/SettingsButton"));
    EXPECT_NEAR(at<Slider>(root + "/Sensitivity").value, 0.7f, 1e-6);
    EXPECT_EQ(words(root + "/SoundButton/State"), "OFF");
    EXPECT_EQ(words(root + "/MusicButton/State"), "OFF");
    EXPECT_EQ(picture(root + "/MusicButton/Icon"), "switch_off.png");
}

TEST_F(SettingsPanels, TheMenuSettingsOutliveAMissionAndBackClosesThem) {
    boot(1);
    game_->frame(kFrame);
    // Holding the pointer across the two loads lets the test tell the surviving panel from an
    // equal new one, which a check of its contents could not.
    SettingsPanel* panel = SettingsPanel::Instance();
    ASSERT_FALSE(game_->loadSceneNow(2));
    ASSERT_FALSE(game_->loadSceneNow(1));
    game_->frame(kFrame);
    EXPECT_EQ(SettingsPanel::Instance(), panel) << "the menu's second copy removed itself";
    ASSERT_TRUE(test::press(game_, "Canvas/MainMenuPanel/SettingsButton"))
        << "and the menu reaches the first";
    EXPECT_TRUE(panel->shown());
    // Back must do the same as the close button: hide the panel and clear CamsAreoff, which was
    // set when the settings opened.
    back();
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(MainMenuController::CamsAreoff);
}

TEST_F(SettingsPanels, ThePausePanelActsOnTheRunningMission) {
    game_->registry().add<PlayerProbe>();
    // Saved before boot so that the mission finds it at its start. The same 1.2 is expected
    // further down as a slider value of 1.2 / 3 = 0.4.
    store().setFloat("touchsmooths", 1.2f);
    boot(2);
    // The probes go onto the loaded objects before the first frame, so they are in place when the
    // mission starts and hands out the saved sensitivity. Comparing the whole vector also shows
    // that it was handed over exactly once.
    auto* look = game_->world().find("CameraRig")->addComponent<PlayerProbe>();
    auto* player = game_->world().find("Player")->addComponent<PlayerProbe>();
    game_->frame(kFrame);
    EXPECT_EQ(look->smoothing, (std::vector<float>{1.2f})) << "the saved sensitivity when the mission starts";

    // What the pause button does: time stops and the panel shows.
    game_->time().setTimeScale(0.0f);
    game_->world().findIncludingInactive(kPause)->setActive(true);
    const std::string p = kPause;
    EXPECT_EQ(store().getInt("IsTargetAssistOn", -1), 1) << "written on a fresh install";
    // With nothing but the sensitivity saved, all four rows must open as on, auto fire included.
    for (const char* row : {"/SoundButton", "/MusicButton", "/TargetButton", "/AutoFireButton"}) {
        EXPECT_EQ(picture(p + row + "/Icon"), "switch_on.png") << row;
        EXPECT_EQ(words(p + row + "/State"), "ON") << row;
    }
    EXPECT_FLOAT_EQ(at<Slider>(p + "/Sensitivity").value, 0.4f);

    at<Slider>(p + "/Sensitivity").setValue(0.5f);
    EXPECT_FLOAT_EQ(store().getFloat("touchsmooths", 0.0f), 1.5f);
    EXPECT_EQ(look->smoothing.back(), 1.5f) << "the look has it at once";

    ASSERT_TRUE(test::press(game_, p + "/SoundButton"));
    EXPECT_EQ(words(p + "/SoundButton/State"), "OFF");
    EXPECT_FALSE(sfx().isPlaying()) << "no click from the pause panel";
    // The press alone could be silent simply because this panel makes no click, so a mission
    // effect is played as well: silent with the switch off, audible again once it is on.
    SoundService::get().PlaySound("iSR-Enemy_Down");
    EXPECT_FALSE(sfx().isPlaying()) << "the mission's next effect is silent";
    ASSERT_TRUE(test::press(game_, p + "/SoundButton"));
    EXPECT_EQ(words(p + "/SoundButton/State"), "ON");
    SoundService::get().PlaySound("iSR-Enemy_Down");
    EXPECT_TRUE(sfx().isPlaying());

    // The menu's track is started by hand so that the switch has something to stop. Switching on
    // again stores 1 but must not bring this track back during a mission.
    SoundService::get().PlayBGMusic("Music_MainMenu");
    ASSERT_TRUE(test::press(game_, p + "/MusicButton"));
    EXPECT_EQ(store().getInt("isMusicON", -1), 0);
    EXPECT_FALSE(music().isPlaying()) << "stopped at once";
    ASSERT_TRUE(test::press(game_, p + "/MusicButton"));
    EXPECT_EQ(store().getInt("isMusicON", -1), 1);
    EXPECT_EQ(words(p + "/MusicButton/State"), "ON");
    EXPECT_FALSE(music().isPlaying()) << "the menu's music is not the mission's";

    // The row opens with "ON", but a press writes "Off" and "On". The strings are compared
    // exactly, so a change of case shows up here.
    ASSERT_TRUE(test::press(game_, p + "/TargetButton"));
    EXPECT_EQ(store().getInt("IsTargetAssistOn", -1), 0);
    EXPECT_EQ(words(p + "/TargetButton/State"), "Off");
    ASSERT_TRUE(test::press(game_, p + "/TargetButton"));
    EXPECT_EQ(store().getInt("IsTargetAssistOn", -1), 1);
    EXPECT_EQ(words(p + "/TargetButton/State"), "On");

    // With a player present the tap is passed on by name and the saved switch goes from on to 0;
    // with the handle emptied the tap count stays at 1 and the saved switch still flips back to 1.
    ASSERT_TRUE(test::press(game_, p + "/AutoFireButton"));
    EXPECT_EQ(player->autoFireTaps, 1) << "the player is told";
    EXPECT_EQ(Config::GetAutoFirePref(), 0) << "and flips its own switch";
    EXPECT_EQ(words(p + "/AutoFireButton/State"), "OFF");
    at<PausePanell>(kPause).player = {};  // no player to answer: the saved switch flips
    ASSERT_TRUE(test::press(game_, p + "/AutoFireButton"));
    EXPECT_EQ(player->autoFireTaps, 1);
    EXPECT_EQ(Config::GetAutoFirePref(), 1);
    EXPECT_EQ(words(p + "/AutoFireButton/State"), "ON");

    // Time has stood still since the panel opened, so this also shows that Back works at time
    // scale 0 and sets it back to 1.
    back();
    EXPECT_FALSE(game_->world().findIncludingInactive(kPause)->activeSelf());
    EXPECT_FLOAT_EQ(game_->time().timeScale(), 1.0f);
}

TEST_F(SettingsPanels, TheOutcomePanelsCarryTheSoundAndMusicSwitches) {
    boot(2);
    game_->frame(kFrame);
    for (const std::string panel : {"Canvas/FailPanel", "Canvas/CompletePanel"}) {
        // Emptied for each panel, otherwise the second would open with the switches the first one
        // left off.
        store().deleteAll();
        GameObject* o = game_->world().findIncludingInactive(panel);
        o->setActive(true);
        EXPECT_EQ(picture(panel + "/SoundButton/Icon"), "switch_on.png") << panel;
        ASSERT_TRUE(test::press(game_, panel + "/SoundButton")) << panel;
        EXPECT_EQ(store().getInt("isSoundON", -1), 0) << panel;
        EXPECT_EQ(picture(panel + "/SoundButton/Icon"), "switch_off.png") << panel;
        ASSERT_TRUE(test::press(game_, panel + "/MusicButton")) << panel;
        EXPECT_EQ(store().getInt("isMusicON", -1), 0) << panel;
        // The store is changed while the panel is hidden. Sound is set back to 1 and music left at
        // 0, so one row must change and the other must not, which a panel that merely kept or
        // reset its pictures would get wrong.
        o->setActive(false);
        store().setInt("isSoundON", 1);
        o->setActive(true);
        EXPECT_EQ(picture(panel + "/SoundButton/Icon"), "switch_on.png")
            << panel << ": read again when shown";
        EXPECT_EQ(picture(panel + "/MusicButton/Icon"), "switch_off.png") << panel;
        o->setActive(false);
    }
}

// The mission buttons of both in-mission panels, built in code so each case starts clean. The pause
// panel's replay and next load the first mission; the gameplay panel's load the scene being played (here
// the menu the test runs in), wherever its single-list levels are.
TEST_F(SettingsPanels, MissionButtonsClickResumeAndLoadTheirScene) {
    struct Case {
        const char* button;
        const char* scene;  // nullptr: stays
        const char* gameplayScene;
        int levelAfter;
    };
    // The level starts at 3 in each case; of the four buttons, next alone moves it on, to 4.
    const Case cases[] = {{"OnHomeBtnClick", "MainMenu", "MainMenu", 3},
                          {"OnReplayBtnCLick", "GamePlay", "MainMenu", 3},
                          {"OnNextBtnClick", "GamePlay", "MainMenu", 4},
                          {"OnResumeBtnClick", nullptr, nullptr, 3}};
    for (const bool pause : {true, false}) {
        for (const Case& c : cases) {
            // Booting again for each case puts the menu back as the active scene and drops the
            // panels made for the previous case.
            boot(1);
            Config::SetIntegerKeyValue(Config::SelectedLevelKey, 3);
            GameObject& o = game_->world().createObject("Panel");
            GameObject& loading = game_->world().createObject("Loading");
            loading.setActive(false);
            if (pause) {
                o.addComponent<PausePanell>()->loadingPanel = Handle<GameObject>(&loading);
            } else {
                o.addComponent<GamePlayPanel>()->loadingPanel = Handle<GameObject>(&loading);
            }
            // Time is stopped first so that the expected scale of 1 is the button's work.
            game_->time().setTimeScale(0.0f);
            const std::string what = std::string(pause ? "pause " : "gameplay ") + c.button;
            // The handler is called by name, and the result is checked because a misspelt or
            // unregistered name would otherwise go unnoticed.
            ASSERT_TRUE(o.sendMessage(c.button)) << what;
            EXPECT_FLOAT_EQ(game_->time().timeScale(), 1.0f) << what;
            EXPECT_EQ(sfx().clip(), "click") << what;
            EXPECT_EQ(Config::GetIntegerKeyValue(Config::SelectedLevelKey, 0), c.levelAfter) << what;
            // The objects are checked before the frame, because the scene change takes effect
            // during it. For the gameplay panel the expected scene is the menu throughout, so the
            // loading panel is what separates the loading buttons from resume.
            EXPECT_EQ(loading.activeSelf(), c.scene != nullptr) << what;
            EXPECT_EQ(o.activeSelf(), c.scene != nullptr) << what << ": resume hides the panel";
            game_->frame(kFrame);
            const char* scene = pause ? c.scene : c.gameplayScene;
            EXPECT_EQ(game_->activeSceneName(), scene ? scene : "MainMenu") << what;
        }
    }
}

// The gameplay panel's own texts and its sensitivity, which reaches the look only when it has one.
TEST_F(SettingsPanels, TheGameplayPanelTogglesWithItsOwnTexts) {
    game_->registry().add<PlayerProbe>();
    boot(1);
    GameObject& o = game_->world().createObject("Panel");
    // The panel stays inactive until its fields are filled in, since becoming active is what makes
    // it set its pictures and slider.
    o.setActive(false);
    auto* panel = o.addComponent<GamePlayPanel>();
    World& world = game_->world();
    const auto image = [&](const char* name) { return world.createObject(name).addComponent<Image>(); };
    const auto text = [&](const char* name) { return world.createObject(name).addComponent<Text>(); };
    panel->SoundBtn = image("SoundIcon");
    panel->MusicBtn = image("MusicIcon");
    panel->TargetBtn = image("TargetIcon");
    panel->SoundTxt = text("SoundText");
    panel->MusicTxt = text("MusicText");
    panel->TargetTxt = text("TargetText");
    panel->SmoothMouseSlider = world.createObject("Slider").addComponent<Slider>();
    panel->On = "on.png";
    panel->Off = "off.png";
    panel->MusicTxt.get()->text = "scene text";
    o.setActive(true);
    EXPECT_EQ(panel->MusicBtn.get()->picture, "on.png");
    EXPECT_EQ(panel->MusicTxt.get()->text, "scene text") << "pictures only when shown";
    EXPECT_FLOAT_EQ(panel->SmoothMouseSlider.get()->value, 0.2f);

    const struct {
        const char* method;
        Handle<Text> text;
        const char* first;
        const char* second;
    } toggles[] = {{"OnSoundBtnClick", panel->SoundTxt, "OFF", "ON"},
                   {"OnMusicBtnClick", panel->MusicTxt, "OFF", "On"},
                   {"OnTargetBtnClick", panel->TargetTxt, "Off", "On"}};
    ASSERT_TRUE(music().isPlaying()) << "the menu's music";
    // Two calls bring each switch back to where it began, so music is on again for the check below
    // and its row reads "On", where sound reads "ON".
    for (const auto& t : toggles) {
        o.sendMessage(t.method);
        EXPECT_EQ(t.text.get()->text, t.first) << t.method;
        o.sendMessage(t.method);
        EXPECT_EQ(t.text.get()->text, t.second) << t.method;
    }
    EXPECT_TRUE(music().isPlaying()) << "music is not stopped here...";
    // The one recorded start is the menu's own, made before the toggling; a second would mean that
    // the music button had restarted the track.
    EXPECT_EQ(game_->system<AudioSystem>()->recorder().count(AudioEventKind::Play, "Music_MainMenu"), 1u)
        << "...nor started";

    // The value is set without notifying so that the explicit call below is the sole trigger. With
    // a look attached, 0.9 is stored and sent as 2.7.
    panel->SmoothMouseSlider.get()->setValueWithoutNotify(0.9f);
    panel->ChangetouchSmoothValue();
    EXPECT_FALSE(store().hasKey("touchsmooths")) << "without a look it stores nothing";
    auto* look = world.createObject("Look").addComponent<PlayerProbe>();
    // The handle holds the game object and not the probe, so the value reaches the component by
    // method name.
    panel->smoothMouseLook = Handle<GameObject>(&look->gameObject());
    panel->ChangetouchSmoothValue();
    EXPECT_FLOAT_EQ(store().getFloat("touchsmooths", 0.0f), 2.7f);
    ASSERT_EQ(look->smoothing.size(), 1u);
    EXPECT_FLOAT_EQ(look->smoothing[0], 2.7f);
}

// A damaged saved sensitivity is named and replaced by the default; one beyond the slider's reach is kept
// within it.
TEST_F(SettingsPanels, ABadSavedSensitivityFallsBackToTheDefault) {
    // The two unusable values give the default 0.6, a slider at 0.2, and are logged. The two out
    // of range are limited quietly: 50 becomes 3, a slider at 1, and -2 becomes 0.
    const struct {
        const char* name;
        std::function<void(PreferenceStore&)> store;
        float slider;
        bool logged;
    } cases[] = {
        {"not a number", [](PreferenceStore& s) { s.setFloat("touchsmooths", std::nanf("")); }, 0.2f, true},
        {"text", [](PreferenceStore& s) { s.setString("touchsmooths", "fast"); }, 0.2f, true},
        {"too large", [](PreferenceStore& s) { s.setFloat("touchsmooths", 50.0f); }, 1.0f, false},
        {"negative", [](PreferenceStore& s) { s.setFloat("touchsmooths", -2.0f); }, 0.0f, false},
    };
    for (const auto& c : cases) {
        store().deleteAll();
        c.store(store());
        // Cleared after the bad value is stored and before it is read, so a message found below
        // comes from the read.
        game_->log().clear();
        EXPECT_FLOAT_EQ(Config::GetTouchSmooths() / 3.0f, c.slider) << c.name;
        EXPECT_EQ(game_->log().contains("touchsmooths"), c.logged) << c.name;
    }
}

}  // namespace
}  // namespace fl
