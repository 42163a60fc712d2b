#pragma once

#include <cmath>

namespace fl {

// A two-axis input value: a stick, a drag, a delta. x grows to the right, y upwards.
struct Axis2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Axis2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Axis2&) const = default;
    float length() const { return std::hypot(x, y); }
};

}  // namespace fl
