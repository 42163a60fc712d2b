/*
 * Three-component float vector whose compound operators are built on the plain ones. The axes are
 * fixed here as x right, y up and z forward, with right().cross(up()) giving forward(). Division
 * is unchecked outside normalized(), so dividing by 0 gives infinities or NaN.
 */
#pragma once

#include <cmath>

namespace fl {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float xv, float yv, float zv) : x(xv), y(yv), z(zv) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vector3 cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Vector3 scaled(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float sqrLength() const { return dot(*this); }
    float length() const { return std::sqrt(sqrLength()); }
    Vector3 normalized() const {
        const float len = length();
        // A vector no longer than 1e-6, or one whose length is NaN, gives zero instead of a
        // division by almost nothing, so callers must not count on a unit result.
        return len > 1e-6f ? *this / len : zero();
    }
    static float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }
    // t is not clamped: 0 gives a, 1 gives b up to rounding, and 1.5 goes past b by half the way.
    static constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}

}  // namespace fl
