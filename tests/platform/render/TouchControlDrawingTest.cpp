// The on-screen controls drawn over the mission, worked with the mouse through the window's own events.
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiTree.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/SmoothMouseLook.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

constexpr int kMission = 2;

class TouchControlDrawing : public test::DrawingTest {
  protected:
    const TouchControlState& control(std::string_view name) {
        const TouchControlState* c = engine().input().touchControls().find(name);
        EXPECT_NE(c, nullptr) << name;
        static const TouchControlState none;
        return c != nullptr ? *c : none;
    }
    // A mission holds the mouse for the look; Escape lets it go, and then it presses on-screen controls.
    // Escape pauses a mission, which hides its controls; these tests are about the controls, so the
    // mouse look that holds the cursor is switched off instead.
    void freeTheCursor() {
        engine().world().find("CameraRig")->getComponent<SmoothMouseLook>()->setEnabled(false);
        engine().input().setCursorLocked(false);
        playOn(1.0 / 60.0);
        ASSERT_FALSE(engine().input().cursorLocked());
    }
    static int brightness(const test::Rgb& c) { return c.r + c.g + c.b; }
    int brightnessAt(const Picture& p, float x, float y) {
        return brightness(test::pixelAt(p, static_cast<int>(x), static_cast<int>(y)));
    }
};

TEST_F(TouchControlDrawing, TheMissionShowsItsControlsAndTheMenuHasNone) {
    play(1, 0.2);
    EXPECT_FALSE(engine().input().touchControlsEnabled());
    play(kMission, 0.2);
    ASSERT_TRUE(engine().input().touchControlsEnabled());
    engine().time().setTimeScale(0.0f);  // the same scene in both pictures
    const Picture with = playOn(1.0 / 60.0);
    engine().input().setTouchControlsEnabled(false);
    const Picture without = playOn(1.0 / 60.0);
    for (const char* name :
         {"Move", "Fire", "Zoom", "Crouch", "Jump", "Reload", "Throw Grenade", "Use Medkit"}) {
        EXPECT_GT(test::pictureDifference(with, without, control(name).rect), 20.0) << name << " is drawn";
    }
    // The look area is not drawn, and nothing else changes.
    const Rect middle{560, 300, 160, 120};
    ASSERT_TRUE(control("Look").rect.contains(1100, 200));
    EXPECT_LT(test::pictureDifference(with, without, middle), 1.0);
    EXPECT_LT(test::pictureDifference(with, without, {1040, 180, 40, 40}), 1.0);
}

TEST_F(TouchControlDrawing, AMousePressOnFireHoldsFireAndLightsTheButton) {
    play(kMission, 0.2);
    freeTheCursor();
    const Rect fire = control("Fire").rect;
    const float x = fire.x + fire.width / 2;
    // Between the label and the rim, so only the button's own fill changes.
    const float y = fire.y + fire.height * 0.8f;
    const int idle = brightnessAt(playOn(1.0 / 60.0), x, y);
    pushMouseButton(true, x, y);
    pumpEvents();
    const Picture held = playOn(1.0 / 60.0);
    EXPECT_TRUE(engine().input().snapshot().held("Fire"));
    EXPECT_GT(brightnessAt(held, x, y), idle + 60);
    pushMouseButton(false, x, y);
    pumpEvents();
    playOn(1.0 / 60.0);
    EXPECT_FALSE(engine().input().snapshot().held("Fire"));
}

TEST_F(TouchControlDrawing, DraggingTheStickMovesItsKnobAndTheMoveAxes) {
    play(kMission, 0.2);
    freeTheCursor();
    const Rect stick = control("Move").rect;
    const float cx = stick.x + stick.width / 2;
    const float cy = stick.y + stick.height / 2;
    const float radius = std::min(stick.width, stick.height) / 2;
    pushMouseButton(true, cx, cy);
    pushMouseMotion(cx + radius / 2, cy, radius / 2, 0);
    pumpEvents();
    const Picture moved = playOn(1.0 / 60.0);
    EXPECT_NEAR(engine().input().snapshot().axis("Joystick Move X"), 0.5f, 0.02f);
    // The knob (45% of the stick across) now lies right of the centre: its left edge has left it.
    const float knob = radius * 2 * 0.45f;
    EXPECT_GT(brightnessAt(moved, cx + radius / 2, cy),
              brightnessAt(moved, cx + radius / 2 - knob * 0.7f, cy) + 60);
    pushMouseButton(false, cx + radius / 2, cy);
    pumpEvents();
    playOn(1.0 / 60.0);
    EXPECT_EQ(engine().input().snapshot().axis("Joystick Move X"), 0.0f);
}

// The pause button lies on the look area: a click or a tap pauses the mission and turns nothing.
TEST_F(TouchControlDrawing, TheInterfacesButtonsOnTheLookAreaStillWork) {
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        play(kMission, 0.2);
        const GameObject* pause = engine().world().find("Canvas/GamePlay/PauseButton");
        ASSERT_NE(pause, nullptr);
        Rect r;
        for (const UiElement& e : UiTree::build(engine().world(), render().screenSize())) {
            if (e.object == pause) {
                r = e.rect;
            }
        }
        const float x = r.x + r.width / 2;
        const float y = r.y + r.height / 2;
        ASSERT_TRUE(control("Look").rect.contains(x, y));
        const auto press = [&](bool down) {
            finger ? pushFinger(down, x, y) : pushMouseButton(down, x, y);
            pumpEvents();
            playOn(1.0 / 60.0);
        };
        press(true);
        EXPECT_FALSE(engine().input().snapshot().touchButton("Look").held);
        EXPECT_EQ(render().pointer().held(), pause->getComponent<Button>());
        press(false);
        EXPECT_EQ(engine().time().timeScale(), 0.0f) << "the pause button pauses";
    }
}

// A finger on an on-screen button is that button's alone, whatever interface lies under it.
TEST_F(TouchControlDrawing, AFingerOnFireIsNoInterfacePress) {
    play(kMission, 0.2);
    const Rect fire = control("Fire").rect;
    const float x = fire.x + fire.width / 2;
    const float y = fire.y + fire.height / 2;
    GameObject& under = engine().world().createObject("UnderFire");
    under.addComponent<ScreenLayout>()->order = -1;
    RectLayout* place = under.addComponent<RectLayout>();
    place->anchorMin = place->anchorMax = {0.0f, 0.0f};
    place->pivot = {0.5f, 0.5f};
    place->offset = {x, y};
    under.addComponent<Image>();
    under.addComponent<Button>();
    ASSERT_TRUE(render().interfaceTakes({x, y})) << "the button lies under the control";
    pushFinger(true, x, y);
    pumpEvents();
    playOn(1.0 / 60.0);
    EXPECT_TRUE(engine().input().snapshot().held("Fire"));
    EXPECT_EQ(render().pointer().held(), nullptr);
}

}  // namespace
}  // namespace fl
