#pragma once

#include <array>
#include <cstddef>

#include "platform/input/Axis2.h"
#include "platform/input/ButtonState.h"

namespace fl {

// Buttons in the order of SDL's game-controller buttons.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc1,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad
};
inline constexpr std::size_t kGamepadButtonCount = 21;

// Every connected game controller merged into one: a button is held when it is held on any pad, an axis
// reads the pad pushed furthest. Sticks have y upwards; `leftStick`/`rightStick` are after the radial dead
// zone of the mapping, the raw ones before it. Triggers read 0 (released) to 1.
struct GamepadState {
    bool connected = false;
    Axis2 leftStickRaw;
    Axis2 rightStickRaw;
    Axis2 leftStick;
    Axis2 rightStick;
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;
    std::array<ButtonState, kGamepadButtonCount> buttons{};

    const ButtonState& button(GamepadButton b) const { return buttons[static_cast<std::size_t>(b)]; }
};

}  // namespace fl
