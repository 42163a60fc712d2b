#pragma once

#include "platform/input/Axis2.h"

namespace fl {

// A stick inside the dead zone reads 0; outside it the length is rescaled so the output starts at 0 on
// the zone's edge and reaches 1 at full deflection, keeping the direction. The result is never longer
// than 1, so a square stick gate's corners do not read faster. A zone outside [0, 1) counts as 0.
Axis2 applyRadialDeadZone(Axis2 stick, float deadZone);

}  // namespace fl
