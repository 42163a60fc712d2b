#pragma once

// Exact ray tests against Bullet's box, sphere and capsule shapes, in place of its iterative convex cast
// (which costs tens of thousands of instructions per shape a ray reaches).
#include <btBulletCollisionCommon.h>

#include <optional>

namespace fl {

struct PrimitiveRayHit {
    btScalar fraction = 0;  // along from → to
    btVector3 normal;       // world space, unit length
};

// Whether the shape is one of those `rayPrimitive` answers for.
bool hasExactRayTest(const btCollisionShape& shape);
// The first point of the segment from → to on the shape posed at `pose`; a start inside reports 0.
std::optional<PrimitiveRayHit> rayPrimitive(const btCollisionShape& shape, const btTransform& pose,
                                            const btVector3& from, const btVector3& to);

}  // namespace fl
