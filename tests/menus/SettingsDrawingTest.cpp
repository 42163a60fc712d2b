// The settings and pause panels used the way a player does: presses at the drawn positions through the
// window's own event queue, by mouse and finger, and the ways back by key and pad.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/OrvSoundManager.h"
#include "menus/SettingsPanel.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kSettings = "SettingsPanel/Root";
constexpr const char* kPause = "Canvas/PausePanel";

class SettingsDrawing : public test::DrawingTest {
  protected:
    // The rectangle the layout gives the object on this screen; an empty one fails the test.
    Rect rectOf(const std::string& path) {
        const GameObject* object = engine().world().find(path);
        for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
            if (e.object == object) {
                return e.rect;
            }
        }
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }
    // A press and release at `fraction` of the object's width, mid-height, by mouse or finger.
    void tap(const std::string& path, bool finger = false, float fraction = 0.5f) {
        const Rect r = rectOf(path);
        const float x = r.x + r.width * fraction;
        const float y = r.y + r.height / 2;
        if (finger) {
            pushFinger(true, x, y);
            pushFinger(false, x, y);
        } else {
            pushMouseButton(true, x, y);
            pushMouseButton(false, x, y);
        }
        pumpEvents();
        playOn(kFrame);
    }
    void escape() {
        for (const bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.windowID = SDL_GetWindowID(window().handle());
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            pumpEvents();
            playOn(kFrame);
        }
    }
    void padBack() {
        for (const bool down : {true, false}) {
            engine().input().injectGamepadButton(GamepadButton::B, down);
            playOn(kFrame);
        }
    }
    bool shown(const char* path) { return engine().world().findIncludingInactive(path)->activeInHierarchy(); }
    int saved(const char* key) { return engine().store().getInt(key, -1); }
};

TEST_F(SettingsDrawing, TheMenuSettingsOpenAndCloseByMouseFingerKeyAndPad) {
    play(0, kFrame);
    play(1, 0.3);
    tap("Canvas/PrivacyPolicyPanel/CloseButton");  // the first start's notice holds the menu until closed
    const std::string open = "Canvas/MainMenuPanel/SettingsButton";
    const std::string root = kSettings;

    tap(open);
    ASSERT_TRUE(shown(kSettings));
    tap(root + "/SoundButton");
    EXPECT_EQ(saved("isSoundON"), 0);
    EXPECT_EQ(engine().world().find(root + "/SoundButton/State")->getComponent<Text>()->text, "OFF");
    tap(root + "/Sensitivity", false, 0.75f);
    EXPECT_NEAR(engine().store().getFloat("touchsmooths", 0.0f), 2.25f, 0.05f);
    tap(root + "/CloseButton");
    EXPECT_FALSE(shown(kSettings));

    tap(open, true);
    ASSERT_TRUE(shown(kSettings)) << "a finger opens it";
    tap(root + "/MusicButton", true);
    EXPECT_EQ(saved("isMusicON"), 0);
    // The panel covers the menu: a press on the start button's corner, beside the card, does not reach it.
    const Rect start = rectOf("Canvas/MainMenuPanel/StartButton");
    pushMouseButton(true, start.x + 10, start.y + start.height - 6);
    pushMouseButton(false, start.x + 10, start.y + start.height - 6);
    pumpEvents();
    playOn(kFrame);
    EXPECT_FALSE(shown("Canvas/ModePanel"));
    EXPECT_TRUE(shown(kSettings));
    tap(root + "/CloseButton", true);
    EXPECT_FALSE(shown(kSettings)) << "a finger closes it";

    tap(open);
    escape();
    EXPECT_FALSE(shown(kSettings)) << "Escape closes it";
    tap(open);
    padBack();
    EXPECT_FALSE(shown(kSettings)) << "a pad's B closes it";
}

TEST_F(SettingsDrawing, ThePauseSettingsTakePressesAndBackResumes) {
    play(0, kFrame);
    play(2, 0.3);
    // What the pause button does: time stops and the panel shows.
    engine().time().setTimeScale(0.0f);
    engine().world().findIncludingInactive(kPause)->setActive(true);
    playOn(kFrame);
    const std::string p = kPause;

    tap(p + "/SoundButton");
    EXPECT_EQ(saved("isSoundON"), 0);
    tap(p + "/TargetButton", true);
    EXPECT_EQ(saved("IsTargetAssistOn"), 0);
    tap(p + "/AutoFireButton");
    EXPECT_EQ(saved("AutoFire"), 0);
    tap(p + "/Sensitivity", false, 0.5f);
    EXPECT_NEAR(engine().store().getFloat("touchsmooths", 0.0f), 1.5f, 0.05f);

    escape();
    EXPECT_FALSE(shown(kPause));
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
    engine().world().findIncludingInactive(kPause)->setActive(true);
    playOn(kFrame);
    padBack();
    EXPECT_FALSE(shown(kPause)) << "a pad's B resumes too";

    engine().world().findIncludingInactive("Canvas/FailPanel")->setActive(true);
    playOn(kFrame);
    tap("Canvas/FailPanel/MusicButton");
    EXPECT_EQ(saved("isMusicON"), 0) << "the fail panel's music switch";
}

}  // namespace
}  // namespace fl
