#pragma once

// Conversions between our maths types and Bullet's; only for the physics layer's own sources.
#include <btBulletDynamicsCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace fl {

inline btVector3 toBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace fl
