#pragma once

#include <string>

#include "platform/math/Rect.h"

namespace fl {

enum class TouchControlKind { Button, Stick, Area };

// Where an on-screen control sits. Anchored (the default): a point of the screen given in fractions of
// its width and height, and from it the control's centre and size in screen heights; a control so keeps
// its shape and its distance to the edge it hugs on every aspect ratio (16:9 or a phone's 19.5:9).
// Otherwise `screen` is a rectangle in fractions of the screen's width and height (a look area covering
// the right half). y grows downwards, as on screen.
struct TouchControlLayout {
    std::string name;
    std::string label;  // what the button shows; the name when empty
    TouchControlKind kind = TouchControlKind::Button;
    bool anchored = true;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Rect screen;

    // The control's rectangle in pixels on a screen of the given size.
    Rect rectOn(float screenWidth, float screenHeight) const;
    bool operator==(const TouchControlLayout&) const = default;
};

}  // namespace fl
