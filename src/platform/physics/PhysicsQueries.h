#pragma once

// Rays, sweeps and overlaps on the Bullet world, with our layer masks, trigger policy and start rule;
// only for the physics layer's own sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/LibraryTime.h"

namespace fl {

// What a query may report: enabled colliders in the world on a layer of the mask, triggers by policy.
struct QueryFilter {
    std::uint32_t layerMask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;

    bool accepts(const ColliderEntry& entry) const;
    // Before any shape test: a body may still have acceptable parts.
    bool mayAccept(const btCollisionObject& object) const;
    const ColliderEntry* resolve(const btCollisionObject& object, int part) const;
};

// A convex shape moved in a straight line; `starts` are the points it must not start inside of.
struct Sweep {
    const btConvexShape* shape = nullptr;
    btTransform from;
    Vector3 direction;  // unit length
    float distance = 0.0f;
    std::vector<Vector3> starts;
};

class PhysicsQueries {
  public:
    explicit PhysicsQueries(btCollisionWorld& world) : world_(world) {}

    // `direction` has unit length, `distance` is finite.
    std::optional<RaycastHit> ray(const Vector3& origin, const Vector3& direction, float distance,
                                  const QueryFilter& filter) const;
    std::vector<RaycastHit> rayAll(const Vector3& origin, const Vector3& direction, float distance,
                                   const QueryFilter& filter) const;
    std::optional<RaycastHit> sweep(const Sweep& sweep, const QueryFilter& filter) const;
    std::vector<RaycastHit> sweepAll(const Sweep& sweep, const QueryFilter& filter) const;
    // Colliders overlapping the shape at the pose, in registration order.
    std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& pose,
                                   const QueryFilter& filter) const;
    // The time the queries spend in Bullet's traversals and tests (ours inside them included).
    LibraryTime& bulletTime() const { return bulletTime_; }

  private:
    bool overlapsAtStart(const Sweep& sweep, const ColliderEntry& entry) const;

    btCollisionWorld& world_;
    mutable LibraryTime bulletTime_;
};

}  // namespace fl
