/*
 * Sets buttons and stick axes by hand and checks the control values that come out of them:
 * movement, look, held flags, presses, and the crosshair state in the vitals. Each test builds its
 * own PlayerWorld, feeds it through w.input(), advances it with w.run() and then reads
 * w.controls(). That order matters, because the inputs are turned into controls while a frame
 * runs. Restart is the one case driven the other way, by a flag the test writes into the vitals
 * before the frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "player/PlayerFixture.h"

namespace fl {
namespace {

using test::playerScene;
using test::PlayerWorld;

struct StickCase {
    float fps;
    const char* axis;
    float push;
    float expected;  // on the matching field
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of StickCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.axis << " " << c.push << " at " << c.fps << " fps";
}

class Sticks : public ::testing::TestWithParam<StickCase> {};

// The move stick goes through the dead zone; the look stick is accelerated first, by the frame time.
TEST_P(Sticks, GoThroughTheDeadZoneAndTheLookAcceleration) {
    const StickCase& c = GetParam();
    PlayerWorld w(playerScene({}));
    const float frame = 1.0f / c.fps;
    w.run(0.5, frame);  // the smoothed frame time settles on the frame time
    w.input().setAxis(c.axis, c.push);
    // Exactly one frame, of the same length as the settled ones, so the look acceleration works
    // with the row's own frame time.
    w.run(frame, frame);
    const PlayerControls& in = w.controls();
    const bool look = std::string_view(c.axis).starts_with("Joystick Look");
    EXPECT_NEAR(look ? in.lookX : in.moveX, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(InputControl, Sticks,
                         ::testing::Values(StickCase{60, "Joystick Move X", 0.1f, 0.0f},
                                           StickCase{60, "Joystick Move X", 0.6f, 0.5f},
                                           StickCase{60, "Joystick Move X", 1.0f, 1.0f},
                                           StickCase{60, "Joystick Look X", 0.5f, 0.0625f},
                                           StickCase{60, "Joystick Look X", 1.0f, 1.0f},
                                           StickCase{30, "Joystick Look X", 0.5f, 0.375f},
                                           StickCase{30, "Joystick Look X", 1.0f, 2.25f},
                                           StickCase{60, "Joystick Move X", 5.0f, 1.0f}));

TEST(InputControl, ButtonsAndStickAddUpWithinOneAndOppositeButtonsCancel) {
    PlayerWorld w(playerScene({}));
    w.input().setButton("Left", true);
    w.input().setButton("Right", true);
    w.run(PlayerWorld::kStep);
    EXPECT_EQ(w.controls().moveXButton, 0.0f);
    // Right stays down while the stick goes to its edge, so both push the same way and the sum has
    // to stop at 1.
    w.input().setButton("Left", false);
    w.input().setAxis("Joystick Move X", 1.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_EQ(w.controls().moveX, 1.0f);
}

TEST(InputControl, RunsOnlyNearTheStickEdgeAndThenHidesTheCrosshair) {
    PlayerWorld w(playerScene({}));
    w.input().setAxis("Joystick Move Y", 0.8f);
    w.run(PlayerWorld::kStep);
    EXPECT_FALSE(w.controls().held(Control::Sprint)) << "0.75 after the dead zone, 0.5625 squared";
    EXPECT_TRUE(w.vitals().crosshairEnabled);
    w.input().setAxis("Joystick Move Y", 1.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_TRUE(w.controls().held(Control::Sprint));
    EXPECT_FALSE(w.vitals().crosshairEnabled);
}

TEST(InputControl, TriggersFireAndAimPastATenth) {
    PlayerWorld w(playerScene({}));
    w.input().setAxis("Xbox R Trigger", 0.2f);
    w.input().setAxis("Xbox L Trigger", 0.05f);
    w.run(PlayerWorld::kStep);
    EXPECT_TRUE(w.controls().held(Control::Fire));
    EXPECT_FALSE(w.controls().held(Control::Zoom));
    w.input().setAxis("Xbox L Trigger", 0.2f);
    w.run(PlayerWorld::kStep);
    EXPECT_TRUE(w.controls().held(Control::Zoom));
}

TEST(InputControl, TheDpadReportsAPressOnItsFirstFrameOnly) {
    PlayerWorld w(playerScene({}));
    // Taken once and read after every frame below, so it has to be a reference to the live
    // controls and not a copy.
    const PlayerControls& in = w.controls();
    // Right held three frames, back to the middle, then straight over to the left.
    const std::vector<std::tuple<float, bool, bool, bool, bool>> frames{
        {1.0f, true, true, false, false},  {1.0f, true, false, false, false},
        {1.0f, true, false, false, false}, {0.0f, false, false, false, false},
        {-1.0f, false, false, true, true}, {-1.0f, false, false, true, false},
        {1.0f, true, true, false, false}};
    // The fifth and seventh rows jump from one side to the other with no centred frame between,
    // and each must still count as a fresh press.
    for (const auto& [value, rightHold, rightPress, leftHold, leftPress] : frames) {
        w.input().setAxis("Xbox Dpad X", value);
        w.run(PlayerWorld::kStep);
        EXPECT_EQ(in.held(Control::DpadRight), rightHold) << value;
        EXPECT_EQ(in.pressed(Control::DpadRight), rightPress) << value;
        EXPECT_EQ(in.held(Control::DpadLeft), leftHold) << value;
        EXPECT_EQ(in.pressed(Control::DpadLeft), leftPress) << value;
    }
}

TEST(InputControl, ARestartFreezesHeldFlagsClearsPressesAndFireButStillReadsTheRun) {
    PlayerWorld w(playerScene({}));
    w.input().setButton("Crouch", true);
    w.input().setButton("Fire", true);
    w.run(PlayerWorld::kStep);
    // Jump goes down in the very frame the restart begins, so a press that was still being read
    // would show up here.
    w.input().setButton("Jump", true);
    w.vitals().restarting = true;
    w.run(PlayerWorld::kStep);
    const PlayerControls& in = w.controls();
    EXPECT_FALSE(in.held(Control::Fire));
    EXPECT_TRUE(in.held(Control::Crouch)) << "held flags keep their last values";
    EXPECT_FALSE(in.pressed(Control::Jump)) << "presses do not repeat through the restart";
    // Both inputs change after the restart began; the old Crouch value and the missing Sprint show
    // that neither is taken up.
    w.input().setButton("Crouch", false);
    w.input().setAxis("Joystick Move Y", 1.0f);
    w.run(PlayerWorld::kStep);
    EXPECT_TRUE(in.held(Control::Crouch));
    EXPECT_FALSE(in.held(Control::Sprint)) << "the stick is not read during a restart";
}

TEST(InputControl, WithoutVitalsReadsTheControlsAndWritesNoCrosshair) {
    // The last argument builds the player without vitals, so reaching the checks at all shows that
    // no frame depended on them.
    PlayerWorld w(playerScene({}, {0, 0, 0}, false));
    w.input().setButton("Forward", true);
    w.input().setAxis("Joystick Move Y", 1.0f);
    w.run(0.2);
    EXPECT_EQ(w.controls().moveY, 1.0f);
    EXPECT_TRUE(w.controls().held(Control::Sprint));
}

TEST(InputControl, ANumberlessDeviceAxisReadsAsCentred) {
    PlayerWorld w(playerScene({}));
    // One bad value goes down the move path and the other down the look path. A yaw that once took
    // in a NaN or an infinity could not be brought back by later finite steps, hence the check on
    // the angle itself.
    w.input().setAxis("Joystick Move X", std::numeric_limits<float>::quiet_NaN());
    w.input().setAxis("Mouse X", std::numeric_limits<float>::infinity());
    w.run(0.2);
    EXPECT_EQ(w.controls().moveX, 0.0f);
    EXPECT_EQ(w.controls().lookX, 0.0f);
    EXPECT_TRUE(std::isfinite(w.look().yaw()));
}

}  // namespace
}  // namespace fl
