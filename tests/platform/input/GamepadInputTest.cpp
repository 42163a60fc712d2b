/*
 * Checks how gamepad input turns into the sticks, triggers, axes and buttons of a snapshot. The
 * dead zone is tested first as a pure function. The fixture then hands SDL controller events
 * straight to the input system, so no real pad is needed, and frame() makes their effect visible.
 * The last test uses the inject calls instead and expects the same treatment of the values.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "platform/input/InputFixture.h"
#include "platform/input/RadialDeadZone.h"

namespace fl {
namespace {

struct DeadZoneCase {
    Axis2 stick;
    float zone;
    Axis2 expected;
};

// Below the zone the result is zero; above it the rest of the range is stretched to start at 0.
// With a zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. Without the stretch the stick
// would jump to 0.2 at the edge.
TEST(RadialDeadZone, StartsAtTheZonesEdgeAndReachesOneAtFullDeflection) {
    // The factor a diagonal stick (v, v) is scaled by: (|v| − zone) / (1 − zone) / |v|.
    const float diagonal = (std::sqrt(0.72f) - 0.2f) / 0.8f / std::sqrt(0.72f);
    // The length of (0.15, 0.15) is about 0.2121, just past the zone, so the factor is about 0.071
    // and each axis ends near 0.011.
    const float nearEdge = (std::sqrt(0.045f) - 0.2f) / 0.8f / std::sqrt(0.045f);
    // The corner (1, 1) has length 1.41 but must come out with length 1, so a diagonal push is
    // capped. Zones of -1 and 1 leave the stick unchanged; a zone of 1 would otherwise divide by
    // zero. A NaN stick reads as centred.
    const std::vector<DeadZoneCase> cases = {
        {{0.1f, 0.0f}, 0.2f, {0.0f, 0.0f}},
        {{0.0f, -0.2f}, 0.2f, {0.0f, 0.0f}},  // on the edge
        {{0.6f, 0.0f}, 0.2f, {0.5f, 0.0f}},
        {{0.0f, -0.6f}, 0.2f, {0.0f, -0.5f}},
        {{1.0f, 0.0f}, 0.2f, {1.0f, 0.0f}},
        {{0.14f, 0.14f}, 0.2f, {0.0f, 0.0f}},                          // length 0.198
        {{0.15f, 0.15f}, 0.2f, {0.15f * nearEdge, 0.15f * nearEdge}},  // each axis inside, the length not
        {{0.6f, 0.6f}, 0.2f, {0.6f * diagonal, 0.6f * diagonal}},      // radial: the direction is kept
        {{1.0f, 1.0f}, 0.2f, {std::sqrt(0.5f), std::sqrt(0.5f)}},      // a square gate's corner is no faster
        {{0.5f, 0.0f}, 0.0f, {0.5f, 0.0f}},
        {{0.5f, 0.0f}, -1.0f, {0.5f, 0.0f}},  // a zone out of range counts as none
        {{0.5f, 0.0f}, 1.0f, {0.5f, 0.0f}},
        {{std::nanf(""), 0.0f}, 0.2f, {0.0f, 0.0f}},
    };
    for (const DeadZoneCase& c : cases) {
        const Axis2 out = applyRadialDeadZone(c.stick, c.zone);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y << " zone " << c.zone;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y << " zone " << c.zone;
    }
}

class GamepadInput : public test::InputFixture {
  protected:
    // Takes SDL's own units. The value is narrowed to 16 bits, so callers must stay within -32768
    // to 32767. `which` tells the pads apart.
    void axis(int which, SDL_GameControllerAxis a, int value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = which;
        e.caxis.axis = static_cast<std::uint8_t>(a);
        e.caxis.value = static_cast<std::int16_t>(value);
        input_.handle(e);
    }
    void button(int which, SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = which;
        e.cbutton.button = static_cast<std::uint8_t>(b);
        input_.handle(e);
    }
    void removed(int which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = which;
        input_.handle(e);
    }
};

// SDL's vertical axis points down, so its minimum has to become +1. Dividing -32768 by 32767 gives
// slightly more than 1 in size, so the exact comparison with 1.0 also needs a clamp. The noise of
// 3000 is about 0.09: zero in the filtered stick, kept in the raw one and in the "Joystick Look X"
// axis.
TEST_F(GamepadInput, SdlAxesBecomeSticksWithYUpwardsAndTriggersFromZeroToOne) {
    axis(3, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL: pushed away from the player
    axis(3, SDL_CONTROLLER_AXIS_RIGHTX, 3000);   // resting noise
    axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    const InputSnapshot& s = frame();
    EXPECT_TRUE(s.gamepad().connected);
    EXPECT_EQ(s.gamepad().leftStick.y, 1.0f);
    EXPECT_EQ(s.gamepad().rightStick.x, 0.0f) << "inside the dead zone";
    EXPECT_NEAR(s.gamepad().rightStickRaw.x, 3000.0f / 32767.0f, 1e-6f);
    EXPECT_EQ(s.gamepad().rightTrigger, 1.0f);
    EXPECT_EQ(s.axis("Vertical"), 1.0f);
    EXPECT_EQ(s.axis("Joystick Move Y"), 1.0f);
    EXPECT_NEAR(s.axis("Joystick Look X"), 3000.0f / 32767.0f, 1e-6f)
        << "the player's sticks are raw: its own dead zone applies once";
    EXPECT_EQ(s.axis("Xbox R Trigger"), 1.0f);
    EXPECT_EQ(s.axis("Xbox L Trigger"), 0.0f);
}

TEST_F(GamepadInput, TheDpadIsAnAxisPairAndButtonsAreNamedControls) {
    button(0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    button(0, SDL_CONTROLLER_BUTTON_X, true);
    const InputSnapshot& s = frame();
    EXPECT_EQ(s.axis("Xbox Dpad X"), 1.0f);
    EXPECT_EQ(s.axis("Xbox Dpad Y"), -1.0f);
    EXPECT_TRUE(s.pressed("Reload"));
    // Right is still held from the first frame, so the two sides add up to 0.
    button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(frame().axis("Xbox Dpad X"), 0.0f) << "both sides held cancel";
}

TEST_F(GamepadInput, TwoPadsMergeAndARemovedPadLetsGoOfItsButtons) {
    button(1, SDL_CONTROLLER_BUTTON_A, true);
    axis(1, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    axis(2, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    // Pad 1 is at about +0.5 and pad 2 at -1. The larger size wins whatever its sign, and the
    // values are not added.
    const InputSnapshot& s = frame();
    EXPECT_TRUE(s.held("Jump"));
    EXPECT_EQ(s.gamepad().leftStickRaw.x, -1.0f) << "the pad pushed furthest";
    removed(2);
    EXPECT_NEAR(frame().gamepad().leftStickRaw.x, 16384.0f / 32767.0f, 1e-6f);
    // Pad 1 goes while its A button is down and no button-up event is sent, so the removal itself
    // must produce the release of "Jump".
    removed(1);
    const InputSnapshot& gone = frame();
    EXPECT_TRUE(gone.released("Jump"));
    EXPECT_EQ(gone.gamepad().leftStickRaw.x, 0.0f);
    EXPECT_FALSE(gone.gamepad().connected);
    EXPECT_FALSE(frame().gamepad().connected);
}

// Injected values are already in the snapshot's direction: a positive LeftY is up, the opposite of
// a raw SDL event. They still pass the dead zone, which takes 0.6 to 0.5. The tolerance of 1e-4 is
// wider than one step of SDL's range, 1 / 32767 or about 3e-5.
TEST_F(GamepadInput, InjectedAxesMatchWhatSdlWouldReport) {
    input_.injectGamepadAxis(GamepadAxis::LeftY, 0.6f);
    input_.injectGamepadAxis(GamepadAxis::LeftTrigger, 0.25f);
    input_.injectGamepadAxis(GamepadAxis::RightX, 7.0f);
    const InputSnapshot& s = frame();
    EXPECT_NEAR(s.gamepad().leftStick.y, 0.5f, 1e-4f);
    EXPECT_NEAR(s.axis("Xbox L Trigger"), 0.25f, 1e-4f);
    EXPECT_EQ(s.axis("Joystick Look X"), 1.0f) << "clamped to full deflection";
}

}  // namespace
}  // namespace fl
