#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/input/ButtonState.h"
#include "platform/input/GamepadState.h"
#include "platform/input/MouseState.h"
#include "platform/input/TouchPoint.h"

namespace fl {

inline constexpr std::size_t kKeyCount = 512;  // SDL scancodes

// Every device as it stood in one frame.
struct DeviceFrame {
    std::array<ButtonState, kKeyCount> keys{};
    MouseState mouse;
    GamepadState gamepad;
    std::vector<TouchPoint> touches;
};

}  // namespace fl
