/*
 * Checks the frame rules of the input system: what is injected between two frames becomes visible
 * at the next beginFrame, and press and release edges last one frame. The tests drive keys, mouse,
 * gamepad, touch and direct overrides through the same named controls, and check how several
 * sources combine. Most follow one pattern: inject, call frame(), compare. State carries over
 * between frames, so loops over several cases let go of their input before the next case.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/InputFixture.h"

namespace fl {
namespace {

using test::InputFixture;

class InputFrames : public InputFixture {
  protected:
    // The touch source and the touch() helper look up on-screen controls, so these are switched on
    // for all tests of this class.
    InputFrames() { input_.setTouchControlsEnabled(true); }
};

// One way of working the named button "Jump" down and up.
struct JumpSource {
    std::string name;
    std::function<void(InputSystem&, bool)> set;
};

// Four ways to work the same button, so one test body can demand the same edges of each.
std::vector<JumpSource> jumpSources() {
    return {
        {"key", [](InputSystem& in, bool down) { in.injectKey("Space", down); }},
        {"gamepad", [](InputSystem& in, bool down) { in.injectGamepadButton(GamepadButton::A, down); }},
        {"touch",
         [](InputSystem& in, bool down) {
             // The lookup is dereferenced unchecked, so touch controls must be enabled. Finger 7
             // is used for both phases, which lets the end be matched to its beginning.
             const Rect r = in.touchControls().find("Jump")->rect;
             in.injectTouch(down ? TouchPhase::Began : TouchPhase::Ended, 7, r.x + r.width / 2,
                            r.y + r.height / 2);
         }},
        {"bot", [](InputSystem& in, bool down) { in.setButton("Jump", down); }},
    };
}

// The three values are held, pressed and released. The last frame of each round reads all false,
// so the next source starts from a button at rest.
TEST_F(InputFrames, EdgesLastExactlyOneFrameWhateverTheSource) {
    for (const JumpSource& source : jumpSources()) {
        SCOPED_TRACE(source.name);
        source.set(input_, true);
        EXPECT_EQ(frame().button("Jump"), (ButtonState{true, true, false}));
        EXPECT_EQ(frame().button("Jump"), (ButtonState{true, false, false})) << "held, no second press";
        EXPECT_EQ(frame().button("Jump"), (ButtonState{true, false, false}));
        source.set(input_, false);
        EXPECT_EQ(frame().button("Jump"), (ButtonState{false, false, true}));
        EXPECT_EQ(frame().button("Jump"), ButtonState{}) << "the release shows once";
    }
}

// Held is false because the button is up again when the frame begins, yet both edges must survive.
// A system that compared only the state at frame starts would miss the tap.
TEST_F(InputFrames, ATapWithinOneFrameIsSeenAsPressAndRelease) {
    for (const JumpSource& source : jumpSources()) {
        SCOPED_TRACE(source.name);
        source.set(input_, true);
        source.set(input_, false);
        EXPECT_EQ(frame().button("Jump"), (ButtonState{false, true, true}));
        EXPECT_EQ(frame().button("Jump"), ButtonState{});
    }
}

TEST_F(InputFrames, InputBetweenFramesBelongsToTheNextFrameOnly) {
    // Starts a frame first, so that there is a running snapshot which the key press must leave
    // alone.
    frame();
    input_.injectKey("R", true);
    EXPECT_FALSE(now().pressed("Reload")) << "the running frame's snapshot does not change";
    EXPECT_TRUE(frame().pressed("Reload"));
    EXPECT_FALSE(frame().pressed("Reload"));
}

TEST_F(InputFrames, HeldKeysAndKeyRepeat) {
    input_.injectKey(SDL_SCANCODE_W, true);
    // The repeat event is made by hand, since injectKey takes only a key and whether it is down.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.scancode = SDL_SCANCODE_W;
    repeat.key.repeat = 1;
    EXPECT_TRUE(frame().key("W").pressed);
    for (int i = 0; i < 3; ++i) {
        input_.handle(repeat);
        const InputSnapshot& s = frame();
        EXPECT_EQ(s.key(SDL_SCANCODE_W), (ButtonState{true, false, false})) << "a repeat is no new press";
        EXPECT_TRUE(s.held("Forward"));
        EXPECT_FALSE(s.pressed("Forward"));
    }
    EXPECT_EQ(frame().key("No Such Key"), ButtonState{});
}

TEST_F(InputFrames, HandingAButtonFromOneSourceToAnotherIsNoNewPressOrRelease) {
    input_.injectKey("C", true);
    EXPECT_TRUE(frame().pressed("Crouch"));
    // The finger goes down before the key comes up, so some source holds the button throughout.
    // The release edge must come from the last source to let go, not from each one.
    touch(TouchPhase::Began, 1, "Crouch");
    input_.injectKey("C", false);
    EXPECT_EQ(frame().button("Crouch"), (ButtonState{true, false, false}));
    touch(TouchPhase::Ended, 1, "Crouch");
    EXPECT_EQ(frame().button("Crouch"), (ButtonState{false, false, true}));
}

// One control is held from each of keyboard, mouse, gamepad and touch. No up events follow the
// loss of focus, so without this rule the buttons would stay held.
TEST_F(InputFrames, LosingTheWindowFocusLetsGoOfEverything) {
    input_.injectKey("W", true);
    input_.injectMouseButton(MouseButton::Right, true);
    input_.injectGamepadButton(GamepadButton::A, true);
    touch(TouchPhase::Began, 1, "Fire");
    const InputSnapshot& before = frame();
    ASSERT_TRUE(before.held("Forward") && before.held("Zoom") && before.held("Jump") && before.held("Fire"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input_.handle(focus);
    const InputSnapshot& after = frame();
    for (const char* name : {"Forward", "Zoom", "Jump", "Fire"}) {
        EXPECT_EQ(after.button(name), (ButtonState{false, false, true})) << name;
    }
    // The touch is reported as ended for one frame, so readers can finish with it, and is then
    // removed.
    EXPECT_EQ(after.touches().size(), 1u);
    EXPECT_EQ(after.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(frame().touches().empty());
}

// The keys held together and the axis values they must give, with right and up positive.
struct AxisCase {
    std::vector<const char*> keys;
    float horizontal;
    float vertical;
};

TEST_F(InputFrames, MoveAxesFromWasdAndArrowsWithOppositesCancelling) {
    const std::vector<AxisCase> cases = {
        {{}, 0, 0},
        {{"D"}, 1, 0},
        {{"A"}, -1, 0},
        {{"W"}, 0, 1},
        {{"S", "Left"}, -1, -1},
        {{"A", "D"}, 0, 0},
        {{"A", "Right"}, 0, 0},  // opposite keys of the two sets cancel too
        {{"W", "S", "D"}, 1, 0},
        {{"Up", "Down", "Left", "Right"}, 0, 0},
    };
    for (const AxisCase& c : cases) {
        for (const char* key : c.keys) {
            input_.injectKey(key, true);
        }
        const InputSnapshot& s = frame();
        EXPECT_EQ(s.axis("Horizontal"), c.horizontal) << ::testing::PrintToString(c.keys);
        EXPECT_EQ(s.axis("Vertical"), c.vertical) << ::testing::PrintToString(c.keys);
        for (const char* key : c.keys) {
            // The keys must come up here, or they would still count in the next case. No frame is
            // needed in between, as an axis depends on what is held when the frame begins.
            input_.injectKey(key, false);
        }
    }
    EXPECT_EQ(frame().axis("Horizontal"), 0.0f);
}

// The stick at 0.6 reads 0.5 after the dead zone, so the key's -1 is further from zero and wins
// alone. Once the key is up, the stick shows through without having been moved again.
TEST_F(InputFrames, AnAxisReadsTheSourcePushedFurthest) {
    input_.injectKey("A", true);
    input_.injectGamepadAxis(GamepadAxis::LeftX, 0.6f);
    EXPECT_EQ(frame().axis("Horizontal"), -1.0f) << "not the sum 0.5 of the key and the stick";
    input_.injectKey("A", false);
    EXPECT_NEAR(frame().axis("Horizontal"), 0.5f, 1e-4f) << "the stick after the dead zone";
}

// Deltas add up to 3 + 5 = 8 and 4 - 1 = 3 pixels. The axes scale them by 0.1 and turn Y round,
// giving 0.8 and -0.3; two wheel steps give 0.2. Unlike held keys, motion must fall back to zero
// in a frame without new events.
TEST_F(InputFrames, MouseMotionAddsUpWithinAFrameAndStartsAgainInTheNext) {
    input_.injectMouseMotion(3, 4);
    input_.injectMouseMotion(5, -1);
    input_.injectWheel(1);
    input_.injectWheel(1);
    const InputSnapshot& s = frame();
    EXPECT_EQ(s.mouse().deltaX, 8.0f);
    EXPECT_EQ(s.mouse().deltaY, 3.0f);
    EXPECT_NEAR(s.axis("Mouse X"), 0.8f, 1e-6f);
    EXPECT_NEAR(s.axis("Mouse Y"), -0.3f, 1e-6f) << "moving down the screen looks down";
    EXPECT_NEAR(s.axis("Mouse Scroll Wheel"), 0.2f, 1e-6f);
    const InputSnapshot& next = frame();
    EXPECT_EQ(next.mouse().deltaX, 0.0f);
    EXPECT_EQ(next.axis("Mouse X"), 0.0f);
    EXPECT_EQ(next.axis("Mouse Scroll Wheel"), 0.0f);
}

TEST_F(InputFrames, MouseButtonsFireAndAim) {
    input_.injectMouseMove(600, 300);
    input_.injectMouseButton(MouseButton::Left, true);
    input_.injectMouseButton(MouseButton::Right, true);
    const InputSnapshot& s = frame();
    EXPECT_TRUE(s.pressed("Fire"));
    EXPECT_TRUE(s.pressed("Zoom"));
    EXPECT_EQ(s.mouse().x, 600.0f);
    EXPECT_TRUE(s.mouse().button(MouseButton::Left).held);
}

// SDL marks the mouse events it derives from touches with SDL_TOUCH_MOUSEID. Counting them as well
// would make a finger also fire and turn the view.
TEST_F(InputFrames, MouseEventsSdlMakesUpFromTouchesAreNotCountedTwice) {
    SDL_Event made{};
    made.type = SDL_MOUSEBUTTONDOWN;
    made.button.which = SDL_TOUCH_MOUSEID;
    made.button.button = SDL_BUTTON_LEFT;
    input_.handle(made);
    // SDL_Event is a union, so the motion fields are filled in after the type has changed, over
    // the button fields.
    made.type = SDL_MOUSEMOTION;
    made.motion.which = SDL_TOUCH_MOUSEID;
    made.motion.xrel = 50;
    input_.handle(made);
    const InputSnapshot& s = frame();
    EXPECT_FALSE(s.held("Fire"));
    EXPECT_EQ(s.axis("Mouse X"), 0.0f);
}

struct BackCase {
    std::string name;
    std::function<void(InputSystem&, bool)> set;
    bool back;
};

// Each case runs through three frames: down, still down, and up. Back may be true in the first one
// alone. Backspace and pad A are there to show that similar inputs do not count.
TEST_F(InputFrames, BackComesFromEscapeTheAndroidBackKeyAndTheGamepad) {
    const std::vector<BackCase> cases = {
        {"Escape", [](InputSystem& in, bool d) { in.injectKey(SDL_SCANCODE_ESCAPE, d); }, true},
        {"Android back", [](InputSystem& in, bool d) { in.injectKey(SDL_SCANCODE_AC_BACK, d); }, true},
        {"pad B", [](InputSystem& in, bool d) { in.injectGamepadButton(GamepadButton::B, d); }, true},
        {"pad Back", [](InputSystem& in, bool d) { in.injectGamepadButton(GamepadButton::Back, d); }, true},
        {"Backspace", [](InputSystem& in, bool d) { in.injectKey(SDL_SCANCODE_BACKSPACE, d); }, false},
        {"pad A", [](InputSystem& in, bool d) { in.injectGamepadButton(GamepadButton::A, d); }, false},
    };
    for (const BackCase& c : cases) {
        c.set(input_, true);
        EXPECT_EQ(frame().backPressed(), c.back) << c.name;
        EXPECT_FALSE(frame().backPressed()) << c.name << ": once per press";
        c.set(input_, false);
        EXPECT_FALSE(frame().backPressed()) << c.name;
    }
}

// Overrides last until they are changed or cleared. Clearing them while "Fire" is down still gives
// a proper release edge. Names outside the mapping work too: a button reads as held, and an axis
// exists until clearAxis removes it. NaN is refused with a warning, since it would otherwise
// spread into whatever is computed from the axis.
TEST_F(InputFrames, BotsSetNamedControlsDirectly) {
    input_.setAxis("Joystick Move Y", 0.8f);
    input_.setButton("Fire", true);
    input_.setButton("Not In The Mapping", true);
    const InputSnapshot& s = frame();
    EXPECT_EQ(s.axis("Joystick Move Y"), 0.8f);
    EXPECT_TRUE(s.pressed("Fire"));
    EXPECT_TRUE(s.held("Not In The Mapping"));
    EXPECT_EQ(frame().axis("Joystick Move Y"), 0.8f) << "an axis keeps its value";
    input_.clearOverrides();
    const InputSnapshot& cleared = frame();
    EXPECT_EQ(cleared.axis("Joystick Move Y"), 0.0f);
    EXPECT_TRUE(cleared.released("Fire"));
    input_.setAxis("Bot Only", 1.0f);
    EXPECT_EQ(frame().axis("Bot Only"), 1.0f);
    input_.clearAxis("Bot Only");
    EXPECT_FALSE(frame().hasAxis("Bot Only"));
    input_.setAxis("Mouse X", std::nanf(""));
    EXPECT_EQ(frame().axis("Mouse X"), 0.0f);
    EXPECT_EQ(warnings("not a number"), 1u);
}

// A new name is harder than a new value, as it must not even exist in the running snapshot. The
// same delay holds for removal: both names keep their values until the next frame.
TEST_F(InputFrames, ANameFirstSetDirectlyShowsFromTheNextFrame) {
    frame();
    input_.setButton("Bot Button", true);
    input_.setAxis("Bot Axis", 0.5f);
    EXPECT_FALSE(now().hasButton("Bot Button")) << "the running frame's snapshot does not change";
    EXPECT_FALSE(now().hasAxis("Bot Axis"));
    EXPECT_EQ(now().axis("Bot Axis"), 0.0f);
    EXPECT_TRUE(frame().pressed("Bot Button"));
    EXPECT_EQ(now().axis("Bot Axis"), 0.5f);
    input_.setButton("Bot Button", false);
    input_.clearAxis("Bot Axis");
    EXPECT_TRUE(now().held("Bot Button"));
    EXPECT_EQ(now().axis("Bot Axis"), 0.5f);
    EXPECT_TRUE(frame().released("Bot Button"));
    // Buttons and axes differ here: a button name stays known after its release, while a cleared
    // axis outside the mapping disappears.
    EXPECT_TRUE(now().hasButton("Bot Button")) << "a name once seen stays, released";
    EXPECT_FALSE(now().hasAxis("Bot Axis"));
}

// The misspelt names are read in three frames but logged once each, so a typo shows up without
// flooding the log. The quotes in the fragments make the count match the exact name.
TEST_F(InputFrames, AnUnknownNameReadsReleasedAndIsWarnedOnce) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame().button("Fier"), ButtonState{});
        EXPECT_EQ(now().axis("Mouse Z"), 0.0f);
    }
    EXPECT_EQ(warnings("\"Fier\""), 1u);
    EXPECT_EQ(warnings("\"Mouse Z\""), 1u);
}

}  // namespace
}  // namespace fl
