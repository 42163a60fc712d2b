#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace fl {

class RectLayout;

namespace layout {

// Reference pixels to screen pixels. A reference size or screen that is zero, negative or not finite
// gives 1.
float screenScale(const Vector2& screen, const Vector2& reference, float match);

// The largest scale at which the whole reference area lies on the screen, whatever the screen's shape.
// Unusable sizes give 1, as above.
float fitScale(const Vector2& screen, const Vector2& reference);

// The screen rectangle of an object laid out by `r` in `parent`, with reference pixels scaled by `scale`.
// Sizes never come out negative.
Rect place(const Rect& parent, const RectLayout& r, float scale);

}  // namespace layout
}  // namespace fl
