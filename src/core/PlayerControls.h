#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/math/Vector2.h"

namespace fl {

// The player's buttons, each read once a frame from the input snapshot. `Fire` and `Zoom` include the
// pad's triggers; `Sprint` is running asked for (the move stick near its edge, or the key with forward);
// the pad's cross reads as its four directions.
enum class Control : std::uint8_t {
    Left,
    Right,
    Forward,
    Back,
    Fire,
    Zoom,
    Reload,
    FireMode,
    Jump,
    Crouch,
    Prone,
    Sprint,
    LeanLeft,
    LeanRight,
    Use,
    ToggleCamera,
    ThrowGrenade,
    Melee,
    Flashlight,
    Holster,
    Drop,
    BulletTime,
    DeadzoneAiming,
    Help,
    MainMenu,
    Pause,
    SelectNextWeapon,
    SelectPreviousWeapon,
    SelectNextGrenade,
    SelectWeapon1,  // then 2…9 and 0, as the keys read
    DpadLeft = SelectWeapon1 + 10,
    DpadRight,
    DpadUp,
    DpadDown,
    Count
};

inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::Count);

// The weapon slot key `slot` (0 for key 1 … 9 for key 0).
constexpr Control selectWeaponControl(int slot) {
    return static_cast<Control>(static_cast<int>(Control::SelectWeapon1) + slot);
}

// One frame of the player's controls: which buttons are held, went down or came up, and the axes. The
// walker, the look, the camera, the weapons and the inventory all read this one value.
struct PlayerControls {
    std::bitset<kControlCount> heldSet, pressedSet, releasedSet;
    float moveX = 0.0f, moveY = 0.0f;  // keys and stick together, −1…1
    float lookX = 0.0f, lookY = 0.0f;  // mouse and the accelerated look stick
    Vector2 moveStick, lookStick;      // the sticks beyond their dead zone
    float moveXButton = 0.0f, moveYButton = 0.0f;
    float mouseWheel = 0.0f;
    float dpadX = 0.0f, dpadY = 0.0f;
    float deadzone = 0.2f;

    bool held(Control c) const { return heldSet[static_cast<std::size_t>(c)]; }
    bool pressed(Control c) const { return pressedSet[static_cast<std::size_t>(c)]; }
    bool released(Control c) const { return releasedSet[static_cast<std::size_t>(c)]; }
    void set(Control c, bool held, bool pressed, bool released) {
        const auto i = static_cast<std::size_t>(c);
        heldSet[i] = held;
        pressedSet[i] = pressed;
        releasedSet[i] = released;
    }
};

}  // namespace fl
