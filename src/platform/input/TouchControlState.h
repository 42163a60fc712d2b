#pragma once

#include <string>

#include "platform/input/Axis2.h"
#include "platform/input/ButtonState.h"
#include "platform/input/TouchControlLayout.h"
#include "platform/math/Rect.h"

namespace fl {

// An on-screen control in one frame: what the renderer draws and what the input layer reads.
struct TouchControlState {
    std::string name;
    std::string label;
    TouchControlKind kind = TouchControlKind::Button;
    Rect rect;           // pixels
    ButtonState button;  // held while a finger that went down on the control stays down
    Axis2 stick;         // a stick's deflection, each axis -1…1, length at most 1, y upwards
    Axis2 knobOffset;    // a stick's knob offset from the centre in pixels, y downwards as on screen
    Axis2 drag;          // an area's drag this frame in screen heights, y upwards
};

}  // namespace fl
