/*
 * Works on the stick's length and not on each axis, so the direction survives.
 */
#include "platform/input/RadialDeadZone.h"

#include <algorithm>

namespace fl {

Axis2 applyRadialDeadZone(Axis2 stick, float deadZone) {
    if (!(deadZone >= 0.0f && deadZone < 1.0f)) {
        deadZone = 0.0f;
    }
    const float length = stick.length();
    // The negated test also turns a NaN length into 0.
    if (!(length > deadZone) || length == 0.0f) {
        return {};
    }
    // With a zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5.
    const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return stick * (scaled / length);
}

}  // namespace fl
