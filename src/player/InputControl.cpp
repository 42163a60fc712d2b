/*
 * Turns the engine's input snapshot into one PlayerControls value per frame, merging keys, mouse,
 * pad sticks, triggers and cross. Creation checks the bindings and fills the name tables; after
 * that the first physics step or the update, whichever runs first in a frame, does the read, and
 * later calls in that frame find it done. Buttons are read before the sticks because key movement
 * feeds the move axes, and running is worked out last from both. The update then passes the
 * results to the scope, the crosshair and the player's vitals.
 */
#include "player/InputControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/MissionEvents.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "player/PlayerStatus.h"

namespace fl {

namespace {

// The snapshot's names of the buttons, in the order of Control up to the pad's cross.
constexpr std::size_t kNamedButtons = static_cast<std::size_t>(Control::DpadLeft);
// An entry's position is its Control value: onCreated copies entry i to buttons_[i], and
// readButtons casts i back to a Control. Moving a name here without the same change to the enum
// makes controls answer to the wrong binding.
constexpr std::string_view kButtonNames[kNamedButtons] = {"Left",
                                                          "Right",
                                                          "Forward",
                                                          "Back",
                                                          "Fire",
                                                          "Zoom",
                                                          "Reload",
                                                          "Fire Mode",
                                                          "Jump",
                                                          "Crouch",
                                                          "Prone",
                                                          "Sprint",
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
                                                          "Select Weapon 0"};

// These values index both kAxisNames and axes_, so all three must keep one order; kAxisCount stays
// last because it sizes the name table.
enum Axis : std::size_t {
    kMoveX,
    kMoveY,
    kLookX,
    kLookY,
    kMouseX,
    kMouseY,
    kRightTrigger,
    kLeftTrigger,
    kDpadX,
    kDpadY,
    kWheel,
    kAxisCount
};
constexpr std::string_view kAxisNames[kAxisCount] = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X",   "Joystick Look Y",
    "Mouse X",         "Mouse Y",         "Xbox R Trigger",    "Xbox L Trigger",
    "Xbox Dpad X",     "Xbox Dpad Y",     "Mouse Scroll Wheel"};

// Every control name read here, buttons and axes.
const std::vector<std::string_view>& allNames() {
    // Built once on the first call and never changed afterwards, so the span that controlNames
    // hands out stays valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (std::string_view name : kButtonNames) {
            if (name != "Sprint") {
                all.push_back(name);
            }
        }
        all.insert(all.end(), std::begin(kAxisNames), std::end(kAxisNames));
        all.push_back("Sprint");
        return all;
    }();
    return names;
}

// A device axis that is not a number reads as centred; a stick or trigger stays within its travel.
float stickAxis(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

// A mouse delta may be any size, but never a non-number.
float deltaAxis(float v) {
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
    t.field("deadzone", &InputControl::deadzone_);
}

std::span<const std::string_view> InputControl::controlNames() {
    return allNames();
}

void InputControl::onCreated() {
    const InputMapping& mapping = engine().input().mapping();
    for (std::string_view name : allNames()) {
        const bool bound = std::any_of(mapping.buttons().begin(), mapping.buttons().end(),
                                       [&](const NamedButton& b) { return b.name == name; }) ||
                           std::any_of(mapping.axes().begin(), mapping.axes().end(),
                                       [&](const NamedAxis& a) { return a.name == name; });
        if (!bound) {
            engine().log().warning("InputControl: the bindings have no control \"" + std::string(name) +
                                   "\"; it reads as released");
        }
    }
    // NaN needs its own test, since it would slip through both range comparisons. A zone of
    // exactly 1 is refused because the rescaling divides by 1 − deadzone.
    if (!std::isfinite(deadzone_) || deadzone_ < 0.0f || deadzone_ >= 1.0f) {
        engine().log().warning("InputControl: dead zone " + std::to_string(deadzone_) +
                               " is outside 0…1; using 0.2");
        deadzone_ = 0.2f;
    }
    controls_.deadzone = deadzone_;
    // Slots from DpadLeft on keep an empty name, which buttonAt never looks up; the cross is read
    // from its axes instead.
    for (std::size_t i = 0; i < kNamedButtons; ++i) {
        buttons_[i].name = kButtonNames[i];
    }
    // Cleared first so that a repeated call cannot append a second set; each entry must sit at its
    // Axis value.
    axes_.clear();
    for (std::string_view name : kAxisNames) {
        axes_.push_back({std::nullopt, name});
    }
}

PlayerStatus* InputControl::player() const {
    return gameObject().getComponent<PlayerStatus>();
}

// Squares the push but keeps its sign, so small pushes turn finely: at a smoothed frame time of
// 1/60 s, 0.5 gives 0.25 and −0.5 gives −0.25. At 1/120 s the same push gives 0.125, so twice the
// frames add up to the same turn.
float InputControl::AccelerateInput(float input) const {
    return input * std::fabs(input) * engine().time().smoothDeltaTime() * 60.0f;
}

// Scales the stick along its own direction, so the angle is kept. With a zone of 0.2, a push of
// length 0.6 comes out at (0.6 − 0.2) / 0.8 = 0.5, and a diagonal of length 1.4 counts as 1 and
// comes out at 1. The zone must be below 1.
Vector2 InputControl::applyDeadZone(Vector2 stick, float deadZone) {
    const float len = length(stick);
    // The second test matters when the zone is 0: a centred stick would otherwise be divided by
    // its zero length.
    if (len < deadZone || len <= 0.0f) {
        return {};
    }
    return stick * ((std::min(len, 1.0f) - deadZone) / ((1.0f - deadZone) * len));
}

// A name is looked up until the snapshot knows it (a control only ever set directly appears late);
// after that it is read by its index alone.
ButtonState InputControl::buttonAt(const InputSnapshot& input, Index& index) const {
    // The index found is stored in the caller's entry, which is why these const readers take it by
    // non-const reference.
    if (!index.id && !index.name.empty()) {
        index.id = input.buttonIndex(index.name);
    }
    return index.id ? input.buttonAt(*index.id) : ButtonState{};
}

bool InputControl::heldAt(const InputSnapshot& input, Index& index) const {
    return buttonAt(input, index).held;
}

float InputControl::axisAt(const InputSnapshot& input, Index& index) const {
    if (!index.id) {
        index.id = input.axisIndex(index.name);
    }
    return index.id ? input.axisAt(*index.id) : 0.0f;
}

void InputControl::fixedUpdate() {
    refresh();
}

// Once a frame, whichever of the frame's first physics step and its update comes first.
void InputControl::refresh() {
    const std::uint64_t frame = engine().time().frameCount();
    // read_ tells a first read from a repeated one: readFrame_ starts at 0 and could match the
    // frame counter before anything was read.
    if (read_ && readFrame_ == frame) {
        return;
    }
    read_ = true;
    readFrame_ = frame;
    const InputSnapshot& input = engine().input().snapshot();
    // A body without vitals still reads its controls; only a restart freezes them.
    const PlayerStatus* status = player();
    if (status != nullptr && status->isRestarting()) {
        // Held buttons freeze, but the trigger lets go; one-frame presses must not repeat every frame
        // until the reload.
        controls_.set(Control::Fire, false, false, false);
        controls_.pressedSet.reset();
        controls_.releasedSet.reset();
    } else {
        readControls(input);
    }
    // Runs during a restart too, then with the frozen move stick and moveY but the live Sprint
    // key.
    updateRunning(input);
}

void InputControl::update() {
    refresh();
    PlayerStatus* status = player();
    const bool running = controls_.held(Control::Sprint);
    if (running) {
        MissionEvents::get().scopeShown(false);
    }
    // Without a player there is no crosshair to switch.
    if (status != nullptr) {
        status->setCrosshairEnabled(!running);
        // Zoom and use go over as held states, slow motion as a one-frame press. During a restart
        // the first two keep their frozen values, while the press has already been cleared.
        status->takeControls(controls_.held(Control::Zoom), controls_.held(Control::Use),
                             controls_.pressed(Control::BulletTime));
    }
}

void InputControl::readControls(const InputSnapshot& input) {
    readButtons(input);
    PlayerControls& c = controls_;
    c.moveXButton = buttonAxis(c.held(Control::Left), c.held(Control::Right));
    c.moveYButton = buttonAxis(c.held(Control::Back), c.held(Control::Forward));
    readSticks(input);
}

void InputControl::readSticks(const InputSnapshot& input) {
    PlayerControls& c = controls_;
    const float d = deadzone_;
    c.moveStick =
        applyDeadZone({stickAxis(axisAt(input, axes_[kMoveX])), stickAxis(axisAt(input, axes_[kMoveY]))}, d);
    // Keys and stick add up before the cap: a key at 1 with the stick at 0.5 gives 1, and a key at
    // −1 with the stick at 0.5 gives −0.5.
    c.moveX = std::clamp(c.moveXButton + c.moveStick.x, -1.0f, 1.0f);
    c.moveY = std::clamp(c.moveYButton + c.moveStick.y, -1.0f, 1.0f);
    // The acceleration comes first, so at high frame rates small pushes fall inside the dead zone.
    const Vector2 look{AccelerateInput(stickAxis(axisAt(input, axes_[kLookX]))),
                       AccelerateInput(stickAxis(axisAt(input, axes_[kLookY])))};
    const float lookLen = length(look);
    c.lookStick = lookLen < d ? Vector2{} : look * ((lookLen - d) / ((1.0f - d) * lookLen));
    c.lookX = deltaAxis(axisAt(input, axes_[kMouseX])) + c.lookStick.x;
    c.lookY = deltaAxis(axisAt(input, axes_[kMouseY])) + c.lookStick.y;
}

void InputControl::readButtons(const InputSnapshot& input) {
    PlayerControls& c = controls_;
    for (std::size_t i = 0; i < kNamedButtons; ++i) {
        const auto control = static_cast<Control>(i);
        if (control == Control::Sprint) {
            continue;  // running is worked out from the stick and the key below
        }
        const ButtonState b = buttonAt(input, buttons_[i]);
        c.set(control, b.held, b.pressed, b.released);
    }
    // Travel must be strictly above the threshold, so a trigger resting slightly off zero does not
    // count as pulled.
    const auto trigger = [&](Axis axis) { return stickAxis(axisAt(input, axes_[axis])) > kTriggerThreshold; };
    // The triggers are merged after the loop, whose set call would otherwise overwrite them. They
    // add to the held state only; pressed and released still come from the bound button.
    c.heldSet[static_cast<std::size_t>(Control::Fire)] = c.held(Control::Fire) || trigger(kRightTrigger);
    c.heldSet[static_cast<std::size_t>(Control::Zoom)] = c.held(Control::Zoom) || trigger(kLeftTrigger);
    c.dpadX = stickAxis(axisAt(input, axes_[kDpadX]));
    c.dpadY = stickAxis(axisAt(input, axes_[kDpadY]));
    readDpad(c.dpadX, Control::DpadLeft, Control::DpadRight, dpadLeftLatch_, dpadRightLatch_);
    readDpad(c.dpadY, Control::DpadDown, Control::DpadUp, dpadDownLatch_, dpadUpLatch_);
    c.mouseWheel = deltaAxis(axisAt(input, axes_[kWheel]));
}

// The pad's cross is an axis: a direction is held while it points there and pressed on the frame it
// began to.
void InputControl::readDpad(float value, Control negative, Control positive, bool& negLatch, bool& posLatch) {
    PlayerControls& c = controls_;
    const bool pos = value > 0.0f;
    const bool neg = value < 0.0f;
    // A press needs the direction to have been off at the previous read: values of 0, 1, 1 give
    // held on the last two reads and pressed on the second alone. The cross never reports a
    // release.
    c.set(positive, pos, pos && !posLatch, false);
    c.set(negative, neg, neg && !negLatch, false);
    posLatch = pos;
    negLatch = neg;
}

void InputControl::updateRunning(const InputSnapshot& input) {
    PlayerControls& c = controls_;
    // The stick has already been rescaled by the dead zone here. A squared length of 0.7 is a
    // length of about 0.84, which with a dead zone of 0.2 takes a raw push of about 0.87.
    const float squared = c.moveStick.x * c.moveStick.x + c.moveStick.y * c.moveStick.y;
    // A keyboard has no stick to push to its edge: "Sprint" held with a forward key runs the same way.
    const bool running = squared > kRunStickSquared || (heldAt(input, sprintKey_) && c.moveY > 0.0f);
    // Sprint is reported as held only; its press and release are never set.
    c.set(Control::Sprint, running, false, false);
}

}  // namespace fl
