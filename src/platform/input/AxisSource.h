#pragma once

#include <string>
#include <vector>

#include "platform/input/ButtonSource.h"

namespace fl {

enum class AxisSourceKind { Gamepad, Mouse, Touch, Buttons };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class MouseAxis { X, Y, Wheel, WheelX };

// One physical axis a named control listens to, times `scale`:
// - Gamepad: a stick axis (after the dead zone unless `raw`; y upwards) or a trigger (0…1);
// - Mouse: the frame's motion in pixels (y upwards) or the wheel in notches;
// - Touch: a stick's deflection or an area's drag in screen heights (component 0 = x, 1 = y);
// - Buttons: −1 while a negative one is held, +1 while a positive one is, 0 for both or neither.
struct AxisSource {
    AxisSourceKind kind = AxisSourceKind::Gamepad;
    int code = 0;  // GamepadAxis or MouseAxis
    std::string control;
    int component = 0;
    bool raw = false;
    float scale = 1.0f;
    std::vector<ButtonSource> negative;
    std::vector<ButtonSource> positive;
    bool operator==(const AxisSource&) const = default;
};

}  // namespace fl
