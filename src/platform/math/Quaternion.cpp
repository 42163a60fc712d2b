/*
 * Converts between quaternions, axis angles and Euler angles, and composes, applies and blends
 * rotations. The other constructors go through angleAxis, and the vector product, toEuler and
 * angle count on unit length, so results that may drift from it are normalized.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fl {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330, while 390 becomes
    // 30.
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about up gives y and w of about 0.707 each.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::fromToRotation(const Vector3& from, const Vector3& to) {
    const float lengths = std::sqrt(from.sqrLength() * to.sqrLength());
    // The negated test also catches NaN, and the second one catches lengths that overflowed.
    if (!(lengths > 1e-12f) || !std::isfinite(lengths)) {
        return identity();
    }
    const float cosine = std::clamp(from.dot(to) / lengths, -1.0f, 1.0f);
    Vector3 axis = from.cross(to);
    // The cross product's length is the sine times both lengths, so scaling the limit makes the
    // test depend on the angle alone. Below it the directions are parallel or opposite and the
    // cross product gives no usable axis.
    if (axis.sqrLength() < 1e-12f * lengths * lengths) {
        if (cosine > 0.0f) {
            return identity();
        }
        // Opposite directions: half a turn about any axis square to `from`.
        axis = from.cross(std::abs(from.x) < 0.9f * std::sqrt(from.sqrLength()) ? Vector3::right()
                                                                                : Vector3::up());
    }
    return angleAxis(std::acos(cosine) * kRadToDeg, axis);
}

Quaternion Quaternion::fromEuler(const Vector3& degrees) {
    const Quaternion yaw = angleAxis(degrees.y, Vector3::up());
    const Quaternion pitch = angleAxis(degrees.x, Vector3::right());
    const Quaternion roll = angleAxis(degrees.z, Vector3::forward());
    // The rightmost factor acts on a vector first, so the order of this product matters and
    // toEuler relies on it.
    return (yaw * pitch * roll).normalized();
}

Vector3 Quaternion::toEuler() const {
    // Inverse of fromEuler: R = Ry * Rx * Rz.
    const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Within about a degree of straight up or down, yaw and roll turn about the same line and
    // cannot be told apart. Roll is then left at 0 and yaw carries the whole turn.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg), wrapDegrees(roll * kRadToDeg)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // In a * b, b is applied first; swapping the factors generally gives another rotation.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 u{x, y, z};
    // The expanded form of q * v * inverse(q), which needs two cross products and holds only for a
    // unit quaternion.
    const Vector3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

Quaternion Quaternion::normalized() const {
    const float len = std::sqrt(dot(*this));
    if (len < 1e-6f) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion end = b;
    float cosTheta = a.dot(b);
    // q and -q are the same rotation; flipping one end when the dot product is negative makes the
    // blend take the shorter way round.
    if (cosTheta < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal ends the sine below approaches 0 and dividing by it would be unstable. A
    // straight blend is close enough there, but shortens the result slightly, hence the
    // normalizing.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t,
                          a.w + (end.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    // The weights keep the turning speed even: with theta at 60 degrees and t at 0.5, both are
    // about 0.577.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb};
}

float Quaternion::angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding above 1 from making
    // acos return NaN. A dot product of 0.7071 gives 90 degrees.
    const float d = std::min(std::abs(a.dot(b)), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace fl
