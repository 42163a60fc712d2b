#include "player/InputControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/MissionEvents.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"
#include "player/PlayerStatus.h"

namespace fl {

namespace {

constexpr std::string_view kNames[] = {"Left",
                                       "Right",
                                       "Forward",
                                       "Back",
                                       "Joystick Move X",
                                       "Joystick Move Y",
                                       "Joystick Look X",
                                       "Joystick Look Y",
                                       "Mouse X",
                                       "Mouse Y",
                                       "Xbox R Trigger",
                                       "Fire",
                                       "Xbox L Trigger",
                                       "Zoom",
                                       "Xbox Dpad X",
                                       "Xbox Dpad Y",
                                       "Mouse Scroll Wheel",
                                       "Reload",
                                       "Fire Mode",
                                       "Jump",
                                       "Crouch",
                                       "Prone",
                                       "Lean Left",
                                       "Lean Right",
                                       "Use",
                                       "Toggle Camera",
                                       "Throw Grenade",
                                       "Melee Attack",
                                       "Toggle Flashlight",
                                       "Holster Weapon",
                                       "Drop Weapon",
                                       "Bullet Time",
                                       "Toggle Deadzone Aiming",
                                       "Help",
                                       "Main Menu",
                                       "Pause",
                                       "Select Next Weapon",
                                       "Select Previous Weapon",
                                       "Select Next Grenade",
                                       "Select Weapon 1",
                                       "Select Weapon 2",
                                       "Select Weapon 3",
                                       "Select Weapon 4",
                                       "Select Weapon 5",
                                       "Select Weapon 6",
                                       "Select Weapon 7",
                                       "Select Weapon 8",
                                       "Select Weapon 9",
                                       "Select Weapon 0",
                                       "Sprint"};

// A device axis that is not a number reads as centred; a stick or trigger stays within its travel.
float stickAxis(const InputSnapshot& input, std::string_view name) {
    const float v = input.axis(name);
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// A mouse delta may be any size, but never a non-number.
float deltaAxis(const InputSnapshot& input, std::string_view name) {
    const float v = input.axis(name);
    return std::isfinite(v) ? v : 0.0f;
}

float length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float buttonAxis(bool negative, bool positive) {
    return negative == positive ? 0.0f : (positive ? 1.0f : -1.0f);
}

}  // namespace

void InputControl::describe(TypeBuilder<InputControl>& t) {
    t.field("deadzone", &InputControl::deadzone);
}

std::span<const std::string_view> InputControl::controlNames() {
    return kNames;
}

void InputControl::onCreated() {
    const InputMapping& mapping = engine().input().mapping();
    for (std::string_view name : kNames) {
        const bool bound = std::any_of(mapping.buttons().begin(), mapping.buttons().end(),
                                       [&](const NamedButton& b) { return b.name == name; }) ||
                           std::any_of(mapping.axes().begin(), mapping.axes().end(),
                                       [&](const NamedAxis& a) { return a.name == name; });
        if (!bound) {
            engine().log().warning("InputControl: the bindings have no control \"" + std::string(name) +
                                   "\"; it reads as released");
        }
    }
    if (!std::isfinite(deadzone) || deadzone < 0.0f || deadzone >= 1.0f) {
        engine().log().warning("InputControl: dead zone " + std::to_string(deadzone) +
                               " is outside 0…1; using 0.2");
        deadzone = 0.2f;
    }
}

PlayerStatus* InputControl::player() const {
    return gameObject().getComponent<PlayerStatus>();
}

float InputControl::AccelerateInput(float input) const {
    return input * std::fabs(input) * engine().time().smoothDeltaTime() * 60.0f;
}

Vector2 InputControl::applyDeadZone(Vector2 stick, float deadZone) {
    const float len = length(stick);
    if (len < deadZone || len <= 0.0f) {
        return {};
    }
    return stick * ((std::min(len, 1.0f) - deadZone) / ((1.0f - deadZone) * len));
}

void InputControl::update() {
    const InputSnapshot& input = engine().input().snapshot();
    // A body without vitals still reads its controls; only a restart freezes them.
    PlayerStatus* status = player();
    if (status != nullptr && status->isRestarting()) {
        // Held flags freeze; one-frame presses must not repeat every frame until the reload.
        fireHold = false;
        clearPresses();
    } else {
        readControls(input);
    }
    updateRunning(input);
    if (status != nullptr) {
        status->takeControls(zoomHold, useHold, bulletTimePress);
    }
}

void InputControl::readControls(const InputSnapshot& input) {
    leftHold = input.held("Left");
    rightHold = input.held("Right");
    forwardHold = input.held("Forward");
    backHold = input.held("Back");
    moveXButton = buttonAxis(leftHold, rightHold);
    moveYButton = buttonAxis(backHold, forwardHold);
    readSticks(input);
    readButtons(input);
}

void InputControl::readSticks(const InputSnapshot& input) {
    const float d = deadzone;
    moveInput = applyDeadZone({stickAxis(input, "Joystick Move X"), stickAxis(input, "Joystick Move Y")}, d);
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    // The acceleration comes first, so at high frame rates small pushes fall inside the dead zone.
    const Vector2 look{AccelerateInput(stickAxis(input, "Joystick Look X")),
                       AccelerateInput(stickAxis(input, "Joystick Look Y"))};
    const float lookLen = length(look);
    lookInput = lookLen < d ? Vector2{} : look * ((lookLen - d) / ((1.0f - d) * lookLen));
    lookX = deltaAxis(input, "Mouse X") + lookInput.x;
    lookY = deltaAxis(input, "Mouse Y") + lookInput.y;
}

void InputControl::readButtons(const InputSnapshot& input) {
    fireHold = stickAxis(input, "Xbox R Trigger") > kTriggerThreshold || input.held("Fire");
    firePress = input.pressed("Fire");
    zoomHold = stickAxis(input, "Xbox L Trigger") > kTriggerThreshold || input.held("Zoom");
    zoomPress = input.pressed("Zoom");
    readDpad(stickAxis(input, "Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
             xboxDpadRightPress, xbdpLstate, xbdpRstate);
    readDpad(stickAxis(input, "Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress,
             xboxDpadUpPress, xbdpDstate, xbdpUstate);
    mouseWheel = deltaAxis(input, "Mouse Scroll Wheel");
    reloadPress = input.pressed("Reload");
    fireModePress = input.pressed("Fire Mode");
    jumpHold = input.held("Jump");
    jumpPress = input.pressed("Jump");
    crouchHold = input.held("Crouch");
    proneHold = input.held("Prone");
    leanLeftHold = input.held("Lean Left");
    leanRightHold = input.held("Lean Right");
    useHold = input.held("Use");
    usePress = input.pressed("Use");
    usePressUp = input.released("Use");
    toggleCameraHold = input.held("Toggle Camera");
    toggleCameraDown = input.pressed("Toggle Camera");
    grenadeHold = input.held("Throw Grenade");
    meleePress = input.pressed("Melee Attack");
    flashlightPress = input.pressed("Toggle Flashlight");
    holsterPress = input.pressed("Holster Weapon");
    dropPress = input.pressed("Drop Weapon");
    bulletTimePress = input.pressed("Bullet Time");
    deadzonePress = input.pressed("Toggle Deadzone Aiming");
    helpPress = input.pressed("Help");
    menuPress = input.pressed("Main Menu");
    pausePress = input.pressed("Pause");
    selectNextPress = input.pressed("Select Next Weapon");
    selectPrevPress = input.pressed("Select Previous Weapon");
    selectGrenPress = input.pressed("Select Next Grenade");
    for (int slot = 0; slot < 10; ++slot) {
        selectWeapPress[slot] = input.pressed("Select Weapon " + std::to_string((slot + 1) % 10));
    }
}

void InputControl::readDpad(float value, bool& negHold, bool& posHold, bool& negPress, bool& posPress,
                            bool& negLatch, bool& posLatch) {
    negPress = false;
    posPress = false;
    if (value > 0.0f) {
        posHold = true;
        negHold = false;
        negLatch = false;
        posPress = !posLatch;
        posLatch = true;
    } else if (value < 0.0f) {
        negHold = true;
        posHold = false;
        posLatch = false;
        negPress = !negLatch;
        negLatch = true;
    } else {
        negHold = posHold = negLatch = posLatch = false;
    }
}

void InputControl::clearPresses() {
    firePress = reloadPress = fireModePress = jumpPress = zoomPress = usePress = usePressUp = false;
    toggleCameraDown = deadzonePress = meleePress = flashlightPress = holsterPress = dropPress = false;
    bulletTimePress = helpPress = menuPress = pausePress = false;
    selectNextPress = selectPrevPress = selectGrenPress = false;
    selectWeapPress.fill(false);
    xboxDpadLeftPress = xboxDpadRightPress = xboxDpadUpPress = xboxDpadDownPress = false;
}

void InputControl::updateRunning(const InputSnapshot& input) {
    const float squared = moveInput.x * moveInput.x + moveInput.y * moveInput.y;
    // A keyboard has no stick to push to its edge: "Sprint" held with a forward key runs the same way.
    sprintHold = squared > kRunStickSquared || (input.held("Sprint") && moveY > 0.0f);
    PlayerStatus* status = player();
    if (sprintHold) {
        MissionEvents::get().scopeShown(false);
    }
    // Without a player there is no crosshair to switch.
    if (status != nullptr) {
        status->setCrosshairEnabled(!sprintHold);
    }
}

}  // namespace fl
