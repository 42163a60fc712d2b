/*
 * Drives an InputSystem with fingers, mouse and SDL events and checks how on-screen controls turn
 * them into buttons, sticks and look movement. A finger is tied to a control when it lands and
 * stays with it while it moves; the next frame's snapshot shows both the control and the game
 * input bound to it. Injected input is read after frame(), and press, release and drag last for
 * one frame. Positions are pixels with y downwards, while stick and look values have y upwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/input/InputFixture.h"

namespace fl {
namespace {

class TouchInput : public test::InputFixture {
  protected:
    TouchInput() { input_.setTouchControlsEnabled(true); }
    // Half the shorter side of the stick's rectangle, in pixels, so that the tests can give
    // offsets in radii.
    float stickRadius() const {
        const Rect r = input_.touchControls().find("Move")->rect;
        return std::min(r.width, r.height) / 2;
    }
};

// The finger drifts by (400, -300) and still holds Fire, as the button it landed on decides and
// not the place below it. In the five frames after the press the state is held, without a new
// press or release edge.
TEST_F(TouchInput, AFingerOnTheFireButtonHoldsFireUntilLifted) {
    touch(TouchPhase::Began, 1, "Fire");
    EXPECT_TRUE(frame().pressed("Fire"));
    touch(TouchPhase::Moved, 1, "Fire", 400, -300);  // drifts far off the button
    for (int i = 0; i < 5; ++i) {
        const InputSnapshot& s = frame();
        EXPECT_EQ(s.button("Fire"), (ButtonState{true, false, false}));
        EXPECT_TRUE(s.touchButton("Fire").held);
        EXPECT_EQ(s.axis("Mouse X"), 0.0f) << "a button's finger does not look around";
    }
    touch(TouchPhase::Ended, 1, "Fire", 400, -300);
    const InputSnapshot& s = frame();
    EXPECT_TRUE(s.released("Fire"));
    EXPECT_TRUE(s.touchButton("Fire").released);
    EXPECT_FALSE(frame().touchButton("Fire").held);
}

TEST_F(TouchInput, TheStickFollowsItsFingerClampedToItsRadius) {
    const float r = stickRadius();
    touch(TouchPhase::Began, 4, "Move");
    EXPECT_EQ(frame().touchStick("Move"), (Axis2{0, 0}));
    touch(TouchPhase::Moved, 4, "Move", r / 2, 0);
    EXPECT_NEAR(frame().axis("Joystick Move X"), 0.5f, 1e-5f);
    touch(TouchPhase::Moved, 4, "Move", 0, -3 * r);  // far above the stick
    const InputSnapshot& s = frame();
    EXPECT_NEAR(s.touchStick("Move").x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.touchStick("Move").y, 1.0f, 1e-5f) << "up the screen is forward, clamped to 1";
    EXPECT_NEAR(s.axis("Joystick Move Y"), 1.0f, 1e-5f);
    // knobOffset is in pixels and keeps the screen's direction, so full deflection upwards is -r
    // here where the stick's y is +1.
    EXPECT_NEAR(s.touchControl("Move")->knobOffset.y, -r, 1e-3f) << "the knob stops at the rim";
    // The offset (3r, 4r) is 5r long and is cut to length 1 in its own direction: (3/5, 4/5), with
    // y turned over, gives (0.6, -0.8). Clamping each axis alone would give (1, -1).
    touch(TouchPhase::Moved, 4, "Move", 3 * r, 4 * r);
    const Axis2 diagonal = frame().touchStick("Move");
    EXPECT_NEAR(diagonal.x, 0.6f, 1e-5f);
    EXPECT_NEAR(diagonal.y, -0.8f, 1e-5f);
    touch(TouchPhase::Ended, 4, "Move", 3 * r, 4 * r);
    const InputSnapshot& after = frame();
    EXPECT_EQ(after.touchStick("Move"), (Axis2{0, 0}));
    EXPECT_EQ(after.touchControl("Move")->knobOffset, (Axis2{0, 0}));
    EXPECT_EQ(after.axis("Joystick Move Y"), 0.0f);
}

TEST_F(TouchInput, TwoFingersWorkTheStickAndFireAtOnce) {
    const float r = stickRadius();
    touch(TouchPhase::Began, 1, "Move", 0, -r);
    touch(TouchPhase::Began, 2, "Fire");
    const InputSnapshot& both = frame();
    EXPECT_NEAR(both.axis("Joystick Move Y"), 1.0f, 1e-5f);
    EXPECT_TRUE(both.held("Fire"));
    ASSERT_EQ(both.touches().size(), 2u);
    EXPECT_EQ(both.touches()[0].control, "Move");
    EXPECT_EQ(both.touches()[1].control, "Fire");
    touch(TouchPhase::Ended, 2, "Fire");
    const InputSnapshot& one = frame();
    EXPECT_TRUE(one.released("Fire"));
    EXPECT_NEAR(one.axis("Joystick Move Y"), 1.0f, 1e-5f) << "lifting one finger leaves the other";
}

// Finger 2 moves to -r, which would read as -1 if it counted. The stick keeps finger 1's offset of
// r / 2, so x stays 0.5, and lifting finger 2 does not let go of it.
TEST_F(TouchInput, ASecondFingerCannotTakeAStickAlreadyHeld) {
    const float r = stickRadius();
    touch(TouchPhase::Began, 1, "Move", r / 2, 0);
    touch(TouchPhase::Began, 2, "Move", -r / 2, 0);
    touch(TouchPhase::Moved, 2, "Move", -r, 0);
    const InputSnapshot& s = frame();
    EXPECT_NEAR(s.touchStick("Move").x, 0.5f, 1e-5f);
    EXPECT_EQ(s.touches()[1].control, "") << "the second finger is free for the interface";
    touch(TouchPhase::Ended, 2, "Move");
    EXPECT_TRUE(frame().touchButton("Move").held);
}

// The button is pressed with the first finger and released with the last. Lifting one of two gives
// no release edge, so the middle state is plain held.
TEST_F(TouchInput, TwoFingersOnOneButtonHoldItUntilBothAreLifted) {
    touch(TouchPhase::Began, 1, "Jump", -5, 0);
    touch(TouchPhase::Began, 2, "Jump", 5, 0);
    EXPECT_TRUE(frame().pressed("Jump"));
    touch(TouchPhase::Ended, 1, "Jump");
    EXPECT_EQ(frame().button("Jump"), (ButtonState{true, false, false}));
    touch(TouchPhase::Ended, 2, "Jump");
    EXPECT_TRUE(frame().released("Jump"));
}

TEST_F(TouchInput, DraggingTheLookAreaLooksAroundButTheButtonsOnItAreButtons) {
    const float h = input_.screenHeight();
    input_.injectTouch(TouchPhase::Began, 3, 1000, 200);
    // Both moves fall in one frame. They are measured in screen heights: 0.05 + 0.05 = 0.10 across
    // and 0.02 down, which reach the axes as 0.10 * 100 = 10 and, with y turned over, -2.
    input_.injectTouch(TouchPhase::Moved, 3, 1000 + h * 0.05f, 200);
    input_.injectTouch(TouchPhase::Moved, 3, 1000 + h * 0.10f, 200 + h * 0.02f);
    const InputSnapshot& s = frame();
    EXPECT_NEAR(s.touchControl("Look")->drag.x, 0.10f, 1e-5f) << "the frame's moves add up";
    EXPECT_NEAR(s.axis("Mouse X"), 10.0f, 1e-3f);
    EXPECT_NEAR(s.axis("Mouse Y"), -2.0f, 1e-3f);
    EXPECT_EQ(frame().axis("Mouse X"), 0.0f) << "a finger at rest turns nothing";
    touch(TouchPhase::Began, 5, "Throw Grenade");
    const InputSnapshot& g = frame();
    EXPECT_TRUE(g.touchButton("Throw Grenade").held);
    EXPECT_TRUE(g.held("Throw Grenade"));
    // Finger 3 still rests on the look area, so held would be true. Only pressed tells whether the
    // new finger was taken as a look as well.
    EXPECT_FALSE(g.touchButton("Look").pressed);
}

// The interface's pause button sits on the look area: a finger there is the button's, not a look; the
// on-screen buttons stay above both.
TEST_F(TouchInput, TheLookAreaGivesWayToTheInterfaceButButtonsDoNot) {
    const Rect pause{1180, 20, 80, 80};
    const auto [gx, gy] = centreOf("Throw Grenade");
    // The interface claims the middle of the grenade button too, to show that a button wins over
    // the interface, which in turn wins over the look area.
    const Rect overGrenade{gx - 5, gy - 5, 10, 10};
    input_.setInterfaceCatcher(
        [&](float x, float y) { return pause.contains(x, y) || overGrenade.contains(x, y); });
    struct Case {
        float x, y;
        std::string_view takenBy;  // empty: left to the interface
    };
    for (const Case& c : {Case{1220, 60, ""}, Case{1000, 200, "Look"}, Case{gx, gy, "Throw Grenade"}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        input_.injectTouch(TouchPhase::Began, 7, c.x, c.y);
        input_.injectTouch(TouchPhase::Moved, 7, c.x - 40, c.y + 10);
        const InputSnapshot& s = frame();
        EXPECT_EQ(s.touchControl("Look")->drag.x != 0.0f, c.takenBy == "Look");
        EXPECT_EQ(s.touchButton("Throw Grenade").held, c.takenBy == "Throw Grenade");
        // The finger is lifted and a frame run, so that the next case can land the same finger id
        // afresh.
        input_.injectTouch(TouchPhase::Ended, 7, c.x - 40, c.y + 10);
        frame();
    }
    input_.setMouseActsAsTouch(true);
    input_.injectMouseMove(1220, 60);
    input_.injectMouseButton(MouseButton::Left, true);
    EXPECT_FALSE(frame().touchButton("Look").held) << "a click on the interface is no look either";
}

TEST_F(TouchInput, AMousePressOnAControlIsATouchWhileTheCursorIsFree) {
    const float r = stickRadius();
    const auto [sx, sy] = centreOf("Move");
    input_.injectMouseMove(sx, sy);
    // The way to the stick gets its own frame. Otherwise its mouse movement would fall in the same
    // frame as the drag, where Mouse X must be 0.
    frame();
    input_.injectMouseButton(MouseButton::Left, true);
    input_.injectMouseMove(sx + r, sy);
    const InputSnapshot& s = frame();
    EXPECT_NEAR(s.touchStick("Move").x, 1.0f, 1e-5f);
    EXPECT_FALSE(s.held("Fire")) << "the press is no mouse click";
    EXPECT_EQ(s.axis("Mouse X"), 0.0f) << "dragging the stick does not turn the view";
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].id, InputSystem::kMouseFinger);
    input_.injectMouseButton(MouseButton::Left, false);
    EXPECT_EQ(frame().touchStick("Move"), (Axis2{0, 0}));

    const auto [fx, fy] = centreOf("Fire");
    input_.injectMouseMove(fx, fy);
    input_.injectMouseButton(MouseButton::Left, true);
    EXPECT_TRUE(frame().touchButton("Fire").held);
    input_.injectMouseButton(MouseButton::Left, false);
    EXPECT_TRUE(frame().released("Fire"));

    input_.injectMouseMove(100, 100);  // on no control
    input_.injectMouseButton(MouseButton::Left, true);
    const InputSnapshot& click = frame();
    EXPECT_TRUE(click.mouse().button(MouseButton::Left).pressed);
    EXPECT_TRUE(click.touches().empty());
}

TEST_F(TouchInput, ALockedCursorOrDisabledControlsLeaveTheMouseAMouse) {
    const auto [fx, fy] = centreOf("Fire");
    input_.injectMouseMove(fx, fy);
    // With the cursor locked, the click fires through the mouse binding of Fire, although the
    // cursor was last put on the on-screen button.
    input_.setCursorLocked(true);
    input_.injectMouseButton(MouseButton::Left, true);
    const InputSnapshot& locked = frame();
    EXPECT_TRUE(locked.held("Fire"));
    EXPECT_FALSE(locked.touchButton("Fire").held);
    input_.injectMouseButton(MouseButton::Left, false);
    frame();

    input_.setCursorLocked(false);
    input_.setTouchControlsEnabled(false);
    input_.injectMouseButton(MouseButton::Left, true);
    touch(TouchPhase::Began, 9, "Jump");
    const InputSnapshot& off = frame();
    EXPECT_TRUE(off.mouse().button(MouseButton::Left).held);
    EXPECT_FALSE(off.touchButton("Fire").held);
    EXPECT_FALSE(off.held("Jump"));
    // With the controls off a finger is still listed, but belongs to none of them, so Jump is not
    // held.
    ASSERT_EQ(off.touches().size(), 1u);
    EXPECT_EQ(off.touches()[0].control, "");
}

// Finger 1 is not lifted here. Switching off the controls has to end its hold with a normal
// release, or Fire would stay down with no control left to let it go.
TEST_F(TouchInput, DisablingTheControlsLetsGoOfTheirFingers) {
    touch(TouchPhase::Began, 1, "Fire");
    EXPECT_TRUE(frame().held("Fire"));
    input_.setTouchControlsEnabled(false);
    EXPECT_TRUE(frame().released("Fire"));
}

TEST_F(TouchInput, TouchesSdlMakesUpFromTheMouseAreLeftOut) {
    SDL_Event made{};
    made.type = SDL_FINGERDOWN;
    // SDL can make up a finger event from a mouse press and marks it with this id. The input
    // system already turns such presses into touches itself, so taking these too would count one
    // press twice.
    made.tfinger.touchId = SDL_MOUSE_TOUCHID;
    const auto [fx, fy] = centreOf("Fire");
    // SDL gives finger positions as fractions of the window, 0 to 1, so the pixels are divided by
    // its size.
    made.tfinger.x = fx / input_.screenWidth();
    made.tfinger.y = fy / input_.screenHeight();
    input_.handle(made);
    const InputSnapshot& s = frame();
    EXPECT_FALSE(s.held("Fire"));
    EXPECT_TRUE(s.touches().empty());
}

// Finger 1 keeps its last good position after the NaN move, so x stays 0.5, and the finger that
// begins at infinity is not listed.
TEST_F(TouchInput, ATouchAtNoNumberIsIgnored) {
    const float r = stickRadius();
    touch(TouchPhase::Began, 1, "Move", r / 2, 0);
    input_.injectTouch(TouchPhase::Moved, 1, std::nanf(""), 300);
    input_.injectTouch(TouchPhase::Began, 2, 500, std::numeric_limits<float>::infinity());
    const InputSnapshot& s = frame();
    EXPECT_NEAR(s.axis("Joystick Move X"), 0.5f, 1e-5f);
    EXPECT_EQ(s.touches().size(), 1u);
}

// With no new event a finger goes from Began to Stationary; after the lift it is listed as Ended
// for one frame and then gone. at() throws on an empty list, so a missing finger fails the test
// without a read past the end.
TEST_F(TouchInput, TouchPhasesAndALiftedFingerListedOnce) {
    input_.injectTouch(TouchPhase::Began, 1, 300, 100);
    EXPECT_EQ(frame().touches().at(0).phase, TouchPhase::Began);
    EXPECT_EQ(frame().touches().at(0).phase, TouchPhase::Stationary);
    input_.injectTouch(TouchPhase::Moved, 1, 310, 100);
    const InputSnapshot& moved = frame();
    EXPECT_EQ(moved.touches().at(0).phase, TouchPhase::Moved);
    EXPECT_EQ(moved.touches().at(0).x, 310.0f);
    input_.injectTouch(TouchPhase::Ended, 1, 310, 100);
    EXPECT_EQ(frame().touches().at(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(frame().touches().empty());
}

TEST_F(TouchInput, AResizedWindowMovesTheControlsAndBadSizesAreRefused) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 2340;
    resize.window.data2 = 1080;
    input_.handle(resize);
    EXPECT_EQ(input_.screenWidth(), 2340.0f);
    const Rect fire = frame().touchControl("Fire")->rect;
    // The button's size goes by the screen height: 0.2 * 1080 = 216 pixels, not 0.2 * 2340 = 468,
    // so a wide window does not stretch it.
    EXPECT_NEAR(fire.width, 0.2f * 1080, 1e-3f);
    touch(TouchPhase::Began, 1, "Fire");
    EXPECT_TRUE(frame().held("Fire"));
    // One bad side is enough to refuse a size, and both old sides stay, with a warning for each
    // call.
    input_.setScreenSize(0, 1080);
    input_.setScreenSize(1920, -5);
    EXPECT_EQ(input_.screenWidth(), 2340.0f);
    EXPECT_EQ(input_.screenHeight(), 1080.0f);
    EXPECT_EQ(warnings("refused"), 2u);
}

}  // namespace
}  // namespace fl

namespace fl {
namespace {

// Touch sources in every place a mapping can hold them, several controls apart: each reads its own
// control, also when a key source comes before it and when an axis is made of buttons on both sides.
TEST(TouchSources, EachReadsItsOwnControlWhereverItStands) {
    std::vector<std::string> errors;
    const auto mapping = InputMapping::parse(R"({
        "touchControls": [
            {"name": "A", "kind": "button", "screen": [0.0, 0.0, 0.1, 0.1]},
            {"name": "B", "kind": "button", "screen": [0.2, 0.0, 0.1, 0.1]},
            {"name": "C", "kind": "button", "screen": [0.4, 0.0, 0.1, 0.1]},
            {"name": "Pad", "kind": "stick", "screen": [0.6, 0.5, 0.3, 0.4]}],
        "buttons": {"First": ["key:Q", "touch:C"], "Second": ["touch:A"]},
        "axes": {"Turn": [{"negative": ["key:Z", "touch:B"], "positive": "touch:C"}, "touch:Pad.y"],
                 "Slide": ["touch:Pad.x"]}})",
                                             errors);
    ASSERT_TRUE(mapping.has_value()) << (errors.empty() ? "" : errors.front());
    Log log;
    InputSystem input(*mapping, log);
    input.setTouchControlsEnabled(true);
    const auto press = [&](std::int64_t finger, std::string_view control) {
        const Rect r = input.touchControls().find(control)->rect;
        input.injectTouch(TouchPhase::Began, finger, r.x + r.width / 2, r.y + r.height / 2);
    };
    press(1, "B");
    input.beginFrame();
    EXPECT_FALSE(input.snapshot().held("First"));
    EXPECT_FALSE(input.snapshot().held("Second"));
    // Only B is down, on the negative side: 0 - 1 = -1. A source tied to the wrong control would
    // show up in First, Second or the sign.
    EXPECT_EQ(input.snapshot().axis("Turn"), -1.0f);
    // C serves two places at once: it holds First, next to the key Q, and is the positive side of
    // Turn, which becomes 1 - 1 = 0 with B still down.
    press(2, "C");
    input.beginFrame();
    EXPECT_TRUE(input.snapshot().held("First"));
    EXPECT_EQ(input.snapshot().axis("Turn"), 0.0f) << "both sides held";
    const Rect pad = input.touchControls().find("Pad")->rect;
    input.injectTouch(TouchPhase::Began, 3, pad.x + pad.width / 2, pad.y + pad.height / 2);
    // The finger goes straight to the right from the centre, so Pad.y stays 0 and the second
    // source of Turn adds nothing to 1 - 1.
    input.injectTouch(TouchPhase::Moved, 3, pad.x + pad.width, pad.y + pad.height / 2);
    input.beginFrame();
    EXPECT_GT(input.snapshot().axis("Slide"), 0.5f);
    EXPECT_EQ(input.snapshot().axis("Turn"), 0.0f) << "the pad's y is 0, the buttons still cancel";
}

}  // namespace
}  // namespace fl
