#pragma once

#include "platform/math/Vector3.h"

namespace fl {

// Unit rotation. Euler angles are in degrees, applied as yaw (Y), then pitch (X), then roll (Z).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {}; }
    static Quaternion fromEuler(const Vector3& degrees);
    static Quaternion angleAxis(float degrees, const Vector3& axis);
    // The shortest turn taking direction `from` onto `to`; identity for a zero or unusable direction.
    static Quaternion fromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    static float angle(const Quaternion& a, const Quaternion& b);

    Vector3 toEuler() const;
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;
    float dot(const Quaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
    bool operator==(const Quaternion&) const = default;
};

}  // namespace fl
