#pragma once

namespace fl {

// How a force given to a body is applied. Force and Acceleration act over the next physics step
// (Acceleration ignores the mass); Impulse and VelocityChange change the velocity at once (VelocityChange
// ignores the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace fl
