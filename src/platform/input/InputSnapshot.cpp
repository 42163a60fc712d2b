/*
 * Turns one frame of device and on-screen control states into the named buttons and axes of a
 * mapping, and answers questions about them. `bind` comes first: it gives each name an id and
 * writes down, source by source, which on-screen control it means. `evaluate` then walks the same
 * mapping in the same order each frame, merges the sources and values set directly, and works out
 * the edges against its previous result. Lookups by name read what `evaluate` stored; an unknown
 * button, axis or on-screen control gives a neutral value and is reported if a log is attached.
 */
#include "platform/input/InputSnapshot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/input/InputMapping.h"
#include "platform/input/KeyNames.h"
#include "platform/input/UnknownControlLog.h"

namespace fl {

namespace {

bool anyHeld(const InputSnapshot& snapshot, const std::vector<ButtonSource>& sources) {
    return std::any_of(sources.begin(), sources.end(),
                       [&](const ButtonSource& s) { return snapshot.read(s).held; });
}

// Edges are joined too, so the result can be pressed and released at once, from one source or from
// two; `settle` sorts out what that means.
void mergeInto(ButtonState& into, const ButtonState& from) {
    into.held = into.held || from.held;
    into.pressed = into.pressed || from.pressed;
    into.released = into.released || from.released;
}

// `raw` chooses between the stick values before and after the dead zone. Triggers have a single
// value, so it makes no difference to them.
float gamepadAxis(const GamepadState& pad, GamepadAxis axis, bool raw) {
    const Axis2& left = raw ? pad.leftStickRaw : pad.leftStick;
    const Axis2& right = raw ? pad.rightStickRaw : pad.rightStick;
    switch (axis) {
        case GamepadAxis::LeftX:
            return left.x;
        case GamepadAxis::LeftY:
            return left.y;
        case GamepadAxis::RightX:
            return right.x;
        case GamepadAxis::RightY:
            return right.y;
        case GamepadAxis::LeftTrigger:
            return pad.leftTrigger;
        case GamepadAxis::RightTrigger:
            return pad.rightTrigger;
    }
    return 0.0f;
}

float mouseAxis(const MouseState& mouse, MouseAxis axis) {
    switch (axis) {
        case MouseAxis::X:
            return mouse.deltaX;
        case MouseAxis::Y:
            // Negated, so a `deltaY` of 5 reads as −5; the other mouse axes keep their sign.
            return -mouse.deltaY;
        case MouseAxis::Wheel:
            return mouse.wheelY;
        case MouseAxis::WheelX:
            return mouse.wheelX;
    }
    return 0.0f;
}

// The on-screen controls are in the mapping's order, as the snapshot receives them each frame.
int controlIndex(const InputMapping& mapping, const std::string& name) {
    const std::vector<TouchControlLayout>& controls = mapping.touchControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// `bind` adds names before `evaluate` has sized `buttons_`, so an id can exist that has no state
// yet; it counts as unknown until then.
std::optional<std::size_t> InputSnapshot::buttonId(std::string_view name) const {
    const auto id = buttonNames_.find(name);
    return id && *id < buttons_.size() ? id : std::nullopt;
}

// Names with an id from `mappedAxes_` upwards are not in the mapping and have no entry in `axes_`;
// they can only have a value through an override.
std::optional<std::size_t> InputSnapshot::mappedAxisId(std::string_view name) const {
    const auto id = axisNames_.find(name);
    return id && *id < mappedAxes_ && *id < axes_.size() ? id : std::nullopt;
}

// Returns a pointer only to an override that is set, so callers may read its value without a
// second test.
const std::optional<float>* InputSnapshot::axisOverride(std::string_view name) const {
    const auto id = axisNames_.find(name);
    return id && *id < axisOverrides_.size() && axisOverrides_[*id] ? &axisOverrides_[*id] : nullptr;
}

ButtonState InputSnapshot::button(std::string_view name) const {
    if (const auto id = buttonId(name)) {
        return buttons_[*id];
    }
    if (unknown_) {
        unknown_->report("button", name);
    }
    return {};
}

// The same order as `axis`, override before mapped value, but by id and without a report when
// there is nothing there.
float InputSnapshot::axisAt(std::size_t index) const {
    if (index < axisOverrides_.size() && axisOverrides_[index]) {
        return *axisOverrides_[index];
    }
    return index < mappedAxes_ && index < axes_.size() ? axes_[index] : 0.0f;
}

bool InputSnapshot::hasAxis(std::string_view name) const {
    return mappedAxisId(name).has_value() || axisOverride(name) != nullptr;
}

float InputSnapshot::axis(std::string_view name) const {
    if (const auto* o = axisOverride(name)) {
        return **o;
    }
    if (const auto id = mappedAxisId(name)) {
        return axes_[*id];
    }
    if (unknown_) {
        unknown_->report("axis", name);
    }
    return 0.0f;
}

// Scancode 0 is SDL's unknown key, which a failed name lookup also gives, so it reads as not held.
// The last valid code is 511.
ButtonState InputSnapshot::key(int scancode) const {
    if (scancode <= 0 || scancode >= static_cast<int>(kKeyCount)) {
        return {};
    }
    return devices_.keys[static_cast<std::size_t>(scancode)];
}

ButtonState InputSnapshot::key(std::string_view name) const {
    return key(static_cast<int>(KeyNames::scancode(name)));
}

// The pointer goes into this snapshot's own list, so it holds only until that list is changed.
const TouchControlState* InputSnapshot::touchControl(std::string_view name) const {
    auto it = std::find_if(touchControls_.begin(), touchControls_.end(),
                           [&](const TouchControlState& c) { return c.name == name; });
    if (it != touchControls_.end()) {
        return &*it;
    }
    if (unknown_) {
        unknown_->report("on-screen control", name);
    }
    return nullptr;
}

ButtonState InputSnapshot::touchButton(std::string_view name) const {
    const TouchControlState* control = touchControl(name);
    return control ? control->button : ButtonState{};
}

Axis2 InputSnapshot::touchStick(std::string_view name) const {
    const TouchControlState* control = touchControl(name);
    return control ? control->stick : Axis2{};
}

ButtonState InputSnapshot::read(const ButtonSource& source) const {
    // A negative code becomes a huge number here, so the single upper bound in the cases below
    // catches it too.
    const auto code = static_cast<std::size_t>(source.code);
    switch (source.kind) {
        case ButtonSourceKind::Key:
            return key(source.code);
        case ButtonSourceKind::Mouse:
            return code < kMouseButtonCount ? devices_.mouse.buttons[code] : ButtonState{};
        case ButtonSourceKind::Gamepad:
            return code < kGamepadButtonCount ? devices_.gamepad.buttons[code] : ButtonState{};
        case ButtonSourceKind::Touch:
            for (const TouchControlState& control : touchControls_) {
                if (control.name == source.control) {
                    return control.button;
                }
            }
            return {};
    }
    return {};
}

// Reads a source by searching for its control by name, which works without `bind`. `evaluate`
// takes the faster way through `readAt`, and both must give the same values.
float InputSnapshot::read(const AxisSource& source) const {
    float value = 0.0f;
    switch (source.kind) {
        case AxisSourceKind::Gamepad:
            value = gamepadAxis(devices_.gamepad, static_cast<GamepadAxis>(source.code), source.raw);
            break;
        case AxisSourceKind::Mouse:
            value = mouseAxis(devices_.mouse, static_cast<MouseAxis>(source.code));
            break;
        case AxisSourceKind::Touch:
            for (const TouchControlState& control : touchControls_) {
                if (control.name == source.control) {
                    const Axis2 v = control.kind == TouchControlKind::Area ? control.drag : control.stick;
                    value = source.component == 0 ? v.x : v.y;
                }
            }
            break;
        case AxisSourceKind::Buttons:
            // Both sides held cancel out to 0; a side counts once, however many of its buttons are
            // down.
            value = (anyHeld(*this, source.positive) ? 1.0f : 0.0f) -
                    (anyHeld(*this, source.negative) ? 1.0f : 0.0f);
            break;
    }
    return value * source.scale;
}

// Works out the edges of the named button as a whole, not of its sources. If one key goes up in
// the frame in which another goes down, the button stays held with no edge. A tap within one
// frame, from not held, gives pressed and released together with held false, so it isn't lost.
void InputSnapshot::settle(ButtonState& control, const ButtonState& sources) {
    const bool wasHeld = control.held;
    const bool tapped = sources.pressed && sources.released;  // down and up again within the frame
    control.held = sources.held;
    control.pressed = !wasHeld && (sources.held || tapped);
    control.released = !sources.held && (wasHeld || tapped);
}

// Button ids are handed out first, then axis ids, and the counts are kept so that names added
// later can be told from mapped ones. The lists are appended to, not cleared, while `evaluate`
// reads them from the start, so a snapshot should be bound once.
void InputSnapshot::bind(const InputMapping& mapping) {
    for (const NamedButton& named : mapping.buttons()) {
        mappedButtonIds_.push_back(buttonNames_.add(named.name));
    }
    mappedButtons_ = buttonNames_.size();
    for (const NamedAxis& named : mapping.axes()) {
        mappedAxisIds_.push_back(axisNames_.add(named.name));
    }
    mappedAxes_ = axisNames_.size();
    const auto note = [&](bool touch, const std::string& control) {
        sourceControls_.push_back(touch ? controlIndex(mapping, control) : -1);
    };
    // One entry per source, in the order `evaluate` reads them. An axis source takes an entry for
    // itself and then one for each positive and each negative button: an axis made of one button
    // on each side takes three. Any change to this order must be made in `readAt` as well.
    for (const NamedButton& named : mapping.buttons()) {
        for (const ButtonSource& s : named.sources) {
            note(s.kind == ButtonSourceKind::Touch, s.control);
        }
    }
    for (const NamedAxis& named : mapping.axes()) {
        for (const AxisSource& s : named.sources) {
            note(s.kind == AxisSourceKind::Touch, s.control);
            for (const std::vector<ButtonSource>* side : {&s.positive, &s.negative}) {
                for (const ButtonSource& b : *side) {
                    note(b.kind == ButtonSourceKind::Touch, b.control);
                }
            }
        }
    }
}

ButtonState InputSnapshot::readAt(const ButtonSource& source, int control) const {
    if (source.kind != ButtonSourceKind::Touch) {
        return read(source);
    }
    // The range test covers −1 as well as a frame that brought fewer controls than the mapping
    // names.
    return control >= 0 && static_cast<std::size_t>(control) < touchControls_.size()
               ? touchControls_[static_cast<std::size_t>(control)].button
               : ButtonState{};
}

// `next` is shared by the whole walk and must end just past this source's entries, or every later
// source would read the wrong control.
float InputSnapshot::readAt(const AxisSource& source, std::size_t& next) const {
    const int control = sourceControls_[next++];
    float value = 0.0f;
    if (source.kind == AxisSourceKind::Touch) {
        if (control >= 0 && static_cast<std::size_t>(control) < touchControls_.size()) {
            const TouchControlState& c = touchControls_[static_cast<std::size_t>(control)];
            const Axis2 v = c.kind == TouchControlKind::Area ? c.drag : c.stick;
            value = source.component == 0 ? v.x : v.y;
        }
    } else if (source.kind == AxisSourceKind::Buttons) {
        // Every source's index is stepped over, held or not.
        bool held[2] = {false, false};
        const std::vector<ButtonSource>* sides[2] = {&source.positive, &source.negative};
        for (int side = 0; side < 2; ++side) {
            for (const ButtonSource& b : *sides[side]) {
                // The read stands left of `||`, so `next` moves on even when the side is already
                // held.
                held[side] = readAt(b, sourceControls_[next++]).held || held[side];
            }
        }
        value = (held[0] ? 1.0f : 0.0f) - (held[1] ? 1.0f : 0.0f);
    } else {
        // `read` has applied the scale already; going on to the last line would apply it twice.
        return read(source);
    }
    return value * source.scale;
}

void InputSnapshot::evaluate(const InputMapping& mapping, const std::vector<ButtonState>& buttonOverrides,
                             const std::vector<std::optional<float>>& axisOverrides) {
    const auto overrideOf = [&](std::size_t id) {
        return id < buttonOverrides.size() ? buttonOverrides[id] : ButtonState{};
    };
    // Resizing keeps the old states, which `settle` needs as the previous frame; new names start
    // as not held.
    buttons_.resize(buttonNames_.size());
    std::size_t next = 0;  // into sourceControls_
    for (std::size_t i = 0; i < mapping.buttons().size(); ++i) {
        const std::size_t id = mappedButtonIds_[i];
        // A button set directly is merged like one more source, so it can't hide a key that is
        // held.
        ButtonState sources = overrideOf(id);
        for (const ButtonSource& source : mapping.buttons()[i].sources) {
            mergeInto(sources, readAt(source, sourceControls_[next++]));
        }
        settle(buttons_[id], sources);
    }
    // Names only ever set directly.
    for (std::size_t id = mappedButtons_; id < buttons_.size(); ++id) {
        settle(buttons_[id], overrideOf(id));
    }
    axes_.resize(mappedAxes_);
    for (std::size_t i = 0; i < mapping.axes().size(); ++i) {
        float value = 0.0f;
        for (const AxisSource& source : mapping.axes()[i].sources) {
            const float v = readAt(source, next);
            // The strongest source wins, sign kept: 0.3 and −0.8 give −0.8. Sources are not added
            // up, so two of them can't push an axis past what either gives alone. On a tie the
            // earlier source stays.
            if (std::fabs(v) > std::fabs(value)) {
                value = v;
            }
        }
        axes_[mappedAxisIds_[i]] = value;
    }
    // Axis overrides are kept apart from the mapped values and replace them on reading, even with
    // 0.
    axisOverrides_ = axisOverrides;
}

}  // namespace fl
