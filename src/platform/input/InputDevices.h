#pragma once

#include <array>
#include <map>
#include <string>

#include "platform/input/AxisSource.h"
#include "platform/input/DeviceFrame.h"

namespace fl {

// The live state of the keyboard, the mouse, the game controllers and the fingers, with what went down,
// up or moved since the last frame was taken.
class InputDevices {
  public:
    static constexpr std::size_t kPadAxisCount = 6;

    void key(int scancode, bool down);
    void mouseMoved(float x, float y, float deltaX, float deltaY);
    void mousePlaced(float x, float y);
    void mouseButton(MouseButton button, bool down);
    void wheel(float x, float y);
    // Stick axes are given with y upwards, each −1…1; triggers 0…1.
    void padAxis(int pad, GamepadAxis axis, float value);
    void padButton(int pad, GamepadButton button, bool down);
    // Lets go of everything the pad held; it is gone once the frame is taken.
    void padRemoved(int pad);
    void fingerDown(FingerId id, float x, float y, std::string control);
    void fingerMoved(FingerId id, float x, float y);
    void fingerUp(FingerId id);
    // Everything held is let go, as when the window loses the focus.
    void releaseAll();

    // Writes the frame as it stands into `frame`, sticks past `stickDeadZone`; then edges, deltas and
    // lifted fingers start again.
    void takeFrame(float stickDeadZone, DeviceFrame& frame);

  private:
    struct Pad {
        std::array<float, kPadAxisCount> axes{};
        std::array<ButtonState, kGamepadButtonCount> buttons{};
        bool removed = false;
    };

    GamepadState mergedPads(float stickDeadZone) const;
    TouchPoint* finger(FingerId id);

    DeviceFrame live_;
    std::map<int, Pad> pads_;
};

}  // namespace fl
