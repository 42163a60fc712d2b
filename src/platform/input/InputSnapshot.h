#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/AxisSource.h"
#include "platform/input/ButtonSource.h"
#include "platform/input/ControlNames.h"
#include "platform/input/DeviceFrame.h"
#include "platform/input/TouchControlState.h"

namespace fl {

class InputMapping;
class UnknownControlLog;

// Everything the player did, as of the start of one frame: game code reads only this. Named buttons and
// axes come from the mapping; a name the mapping lacks reads as released and 0, after one warning. Axes
// are not smoothed: an axis reads the source pushed furthest, times its scale.
class InputSnapshot {
  public:
    InputSnapshot() = default;

    // Named controls ("Fire", "Jump", "Mouse X", "Joystick Move X", ...).
    ButtonState button(std::string_view name) const;
    bool held(std::string_view name) const { return button(name).held; }
    bool pressed(std::string_view name) const { return button(name).pressed; }
    bool released(std::string_view name) const { return button(name).released; }
    float axis(std::string_view name) const;
    bool hasButton(std::string_view name) const { return buttonId(name).has_value(); }
    bool hasAxis(std::string_view name) const;

    // The same controls by index, for code that reads them every frame: look a name up once, then read
    // it without the name. None for a name no frame has seen yet; an index beyond the controls reads
    // released and 0.
    std::optional<std::size_t> buttonIndex(std::string_view name) const { return buttonNames_.find(name); }
    std::optional<std::size_t> axisIndex(std::string_view name) const { return axisNames_.find(name); }
    ButtonState buttonAt(std::size_t index) const {
        return index < buttons_.size() ? buttons_[index] : ButtonState{};
    }
    float axisAt(std::size_t index) const;

    // "Back": Escape, the Android back key, or a gamepad's B or Back went down this frame.
    bool backPressed() const { return back_; }

    // Devices. A key is an SDL scancode or its SDL name ("W", "Left Ctrl"); an unknown one reads released.
    ButtonState key(int scancode) const;
    ButtonState key(std::string_view name) const;
    const MouseState& mouse() const { return devices_.mouse; }
    const GamepadState& gamepad() const { return devices_.gamepad; }
    const std::vector<TouchPoint>& touches() const { return devices_.touches; }

    // On-screen controls, in their mapping's order, for drawing and reading; an unknown name reads
    // released and centred.
    const std::vector<TouchControlState>& touchControls() const { return touchControls_; }
    const TouchControlState* touchControl(std::string_view name) const;
    ButtonState touchButton(std::string_view name) const;
    Axis2 touchStick(std::string_view name) const;

    // One source, as the named controls read it.
    ButtonState read(const ButtonSource& source) const;
    float read(const AxisSource& source) const;

  private:
    friend class InputSystem;

    // Gives the mapping's buttons and axes their indices; the mapping stays the same from then on.
    void bind(const InputMapping& mapping);
    // Brings the named controls up to this frame's devices. A button went down or up by comparison
    // with the last frame, so a source handing over to another reads as no new press. Overrides are
    // by index in buttonNames_ and axisNames_; a shorter list leaves the rest without one.
    void evaluate(const InputMapping& mapping, const std::vector<ButtonState>& buttonOverrides,
                  const std::vector<std::optional<float>>& axisOverrides);
    static void settle(ButtonState& control, const ButtonState& sources);
    // Reads a mapped source through the on-screen control bind() found for it.
    ButtonState readAt(const ButtonSource& source, int control) const;
    float readAt(const AxisSource& source, std::size_t& next) const;
    // The index of a button or axis the last frame evaluated.
    std::optional<std::size_t> buttonId(std::string_view name) const;
    std::optional<std::size_t> mappedAxisId(std::string_view name) const;
    const std::optional<float>* axisOverride(std::string_view name) const;

    DeviceFrame devices_;
    std::vector<TouchControlState> touchControls_;
    // Every named control has an index: the mapping's first, then names only ever set directly.
    ControlNames buttonNames_;
    ControlNames axisNames_;
    std::vector<std::size_t> mappedButtonIds_;  // by the mapping's buttons, in its order
    std::vector<std::size_t> mappedAxisIds_;
    // The on-screen control (index in touchControls_, or -1) of each of the mapping's sources, in the
    // order evaluate() meets them, so a frame compares no names.
    std::vector<int> sourceControls_;
    std::size_t mappedButtons_ = 0;  // buttons named in the mapping have the indices below
    std::size_t mappedAxes_ = 0;
    // Entries stay from frame to frame: each button holds last frame's state until settled. A button
    // is known once a frame has evaluated it.
    std::vector<ButtonState> buttons_;
    std::vector<float> axes_;  // empty until the first frame
    std::vector<std::optional<float>> axisOverrides_;
    bool back_ = false;
    std::shared_ptr<UnknownControlLog> unknown_;
};

}  // namespace fl
