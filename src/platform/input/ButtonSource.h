#pragma once

#include <string>

namespace fl {

enum class ButtonSourceKind { Key, Mouse, Gamepad, Touch };

// One physical button a named control listens to. `code` is the SDL scancode, the MouseButton or the
// GamepadButton; a touch source names an on-screen control.
struct ButtonSource {
    ButtonSourceKind kind = ButtonSourceKind::Key;
    int code = 0;
    std::string control;
    bool operator==(const ButtonSource&) const = default;
};

}  // namespace fl
