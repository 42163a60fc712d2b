/*
 * Gathers device events between frames and hands them over as one snapshot. Events change the live
 * frame directly, except that each game controller keeps its own state, merged only when a frame
 * is taken. takeFrame copies first and resets afterwards, so edges, motion and lifted fingers show
 * up in exactly one frame, while held buttons, stick positions and resting fingers carry over.
 */
#include "platform/input/InputDevices.h"

#include <algorithm>
#include <cmath>

#include "platform/input/RadialDeadZone.h"

namespace fl {

namespace {

// If one pad lets go while another still holds the button, the result reads held and released at
// once.
void mergeButton(ButtonState& into, const ButtonState& from) {
    into.held = into.held || from.held;
    into.pressed = into.pressed || from.pressed;
    into.released = into.released || from.released;
}

// Compares sizes but keeps the sign: -0.8 beats 0.5. On a tie the first value stays.
float furthest(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

void InputDevices::key(int scancode, bool down) {
    // Scancode 0 is SDL's unknown key; the upper bound keeps the array index valid.
    if (scancode <= 0 || scancode >= static_cast<int>(kKeyCount)) {
        return;
    }
    ButtonState& k = live_.keys[static_cast<std::size_t>(scancode)];
    down ? k.press() : k.release();
}

void InputDevices::mouseMoved(float x, float y, float deltaX, float deltaY) {
    // The position is replaced while the deltas add up, since several motions can arrive within
    // one frame.
    mousePlaced(x, y);
    live_.mouse.deltaX += deltaX;
    live_.mouse.deltaY += deltaY;
}

void InputDevices::mousePlaced(float x, float y) {
    live_.mouse.x = x;
    live_.mouse.y = y;
}

void InputDevices::mouseButton(MouseButton button, bool down) {
    ButtonState& b = live_.mouse.button(button);
    down ? b.press() : b.release();
}

void InputDevices::wheel(float x, float y) {
    live_.mouse.wheelX += x;
    live_.mouse.wheelY += y;
}

void InputDevices::padAxis(int pad, GamepadAxis axis, float value) {
    const auto index = static_cast<std::size_t>(axis);
    // Checked before pads_ is touched, so a bad event adds no pad. clamp would not stop a NaN.
    if (index >= kPadAxisCount || !std::isfinite(value)) {
        return;
    }
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // The first event from a pad creates its entry.
    pads_[pad].axes[index] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputDevices::padButton(int pad, GamepadButton button, bool down) {
    const auto index = static_cast<std::size_t>(button);
    if (index >= kGamepadButtonCount) {
        return;
    }
    ButtonState& b = pads_[pad].buttons[index];
    down ? b.press() : b.release();
}

void InputDevices::padRemoved(int pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) {
        return;
    }
    // Releasing instead of erasing lets the next frame still report the released edges; takeFrame
    // then drops the pad.
    for (ButtonState& b : it->second.buttons) {
        b.release();
    }
    it->second.axes = {};
    it->second.removed = true;
}

// Ended touches are skipped because an id can be lifted and put down again within one frame,
// leaving two entries.
TouchPoint* InputDevices::finger(FingerId id) {
    auto it = std::find_if(live_.touches.begin(), live_.touches.end(),
                           [&](const TouchPoint& t) { return t.id == id && t.phase != TouchPhase::Ended; });
    return it == live_.touches.end() ? nullptr : &*it;
}

void InputDevices::fingerDown(FingerId id, float x, float y, std::string control) {
    fingerUp(id);  // a lost lift: the finger starts over
    live_.touches.push_back({id, x, y, TouchPhase::Began, std::move(control)});
}

void InputDevices::fingerMoved(FingerId id, float x, float y) {
    if (TouchPoint* t = finger(id)) {
        t->x = x;
        t->y = y;
        // A finger that lands and moves within one frame still reads as Began, so its start is not
        // lost.
        if (t->phase != TouchPhase::Began) {
            t->phase = TouchPhase::Moved;
        }
    }
}

void InputDevices::fingerUp(FingerId id) {
    if (TouchPoint* t = finger(id)) {
        t->phase = TouchPhase::Ended;
    }
}

void InputDevices::releaseAll() {
    for (ButtonState& k : live_.keys) {
        k.release();
    }
    for (ButtonState& b : live_.mouse.buttons) {
        b.release();
    }
    for (auto& [id, pad] : pads_) {
        for (ButtonState& b : pad.buttons) {
            b.release();
        }
        pad.axes = {};
    }
    for (TouchPoint& t : live_.touches) {
        t.phase = TouchPhase::Ended;
    }
}

GamepadState InputDevices::mergedPads(float stickDeadZone) const {
    GamepadState merged;
    std::array<float, kPadAxisCount> axes{};
    for (const auto& [id, pad] : pads_) {
        merged.connected = merged.connected || !pad.removed;
        for (std::size_t i = 0; i < kPadAxisCount; ++i) {
            axes[i] = furthest(axes[i], pad.axes[i]);
        }
        for (std::size_t i = 0; i < kGamepadButtonCount; ++i) {
            mergeButton(merged.buttons[i], pad.buttons[i]);
        }
    }
    // The indices follow the order of GamepadAxis: left x and y, right x and y, then the two
    // triggers.
    merged.leftStickRaw = {axes[0], axes[1]};
    merged.rightStickRaw = {axes[2], axes[3]};
    merged.leftStick = applyRadialDeadZone(merged.leftStickRaw, stickDeadZone);
    merged.rightStick = applyRadialDeadZone(merged.rightStickRaw, stickDeadZone);
    merged.leftTrigger = axes[4];
    merged.rightTrigger = axes[5];
    return merged;
}

void InputDevices::takeFrame(float stickDeadZone, DeviceFrame& frame) {
    live_.gamepad = mergedPads(stickDeadZone);
    // The copy has to come before the resets below, which would otherwise wipe the edges and
    // deltas it reports.
    frame = live_;
    for (ButtonState& k : live_.keys) {
        k.clearEdges();
    }
    for (ButtonState& b : live_.mouse.buttons) {
        b.clearEdges();
    }
    live_.mouse.deltaX = live_.mouse.deltaY = 0.0f;
    live_.mouse.wheelX = live_.mouse.wheelY = 0.0f;
    std::erase_if(pads_, [](const auto& entry) { return entry.second.removed; });
    for (auto& [id, pad] : pads_) {
        for (ButtonState& b : pad.buttons) {
            b.clearEdges();
        }
    }
    std::erase_if(live_.touches, [](const TouchPoint& t) { return t.phase == TouchPhase::Ended; });
    // What remains counts as resting until fingerMoved says otherwise.
    for (TouchPoint& t : live_.touches) {
        t.phase = TouchPhase::Stationary;
    }
}

}  // namespace fl
