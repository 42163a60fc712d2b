#pragma once

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace fl {

// A 4×4 transform, column-major as OpenGL reads it. The world is left-handed: x right, y up, z forward,
// and the projection keeps it that way on screen (x right, y up, depth into the screen).
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 identity() { return {}; }
    static Matrix4 translation(const Vector3& t);
    static Matrix4 scale(const Vector3& s);
    static Matrix4 rotation(const Quaternion& q);
    // Translation · rotation · scale: what a transform does to a point of its object.
    static Matrix4 trs(const Vector3& t, const Quaternion& r, const Vector3& s);
    // The view of a camera at `position` turned by `rotation`: the inverse of its rigid transform.
    static Matrix4 view(const Vector3& position, const Quaternion& rotation);
    // Vertical field of view in degrees; depth from -1 at `nearPlane` to 1 at `farPlane`.
    static Matrix4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    Matrix4 operator*(const Matrix4& o) const;
    // The point with w = 1, divided by the resulting w.
    Vector3 transformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const;
    // The general inverse; the identity when the matrix cannot be inverted.
    Matrix4 inverse() const;
};

}  // namespace fl
