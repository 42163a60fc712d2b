#pragma once

#include <array>
#include <cstddef>

#include "platform/input/ButtonState.h"

namespace fl {

enum class MouseButton { Left, Middle, Right, X1, X2 };
inline constexpr std::size_t kMouseButtonCount = 5;

// The mouse in one frame, in window pixels. The deltas add up every motion of the frame (they keep
// coming while the cursor is locked, when the position stands still); x grows to the right, y downwards
// on screen. The wheel grows when turned away from the user.
struct MouseState {
    float x = 0.0f;
    float y = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    float wheelX = 0.0f;
    float wheelY = 0.0f;
    std::array<ButtonState, kMouseButtonCount> buttons{};

    const ButtonState& button(MouseButton b) const { return buttons[static_cast<std::size_t>(b)]; }
    ButtonState& button(MouseButton b) { return buttons[static_cast<std::size_t>(b)]; }
};

}  // namespace fl
