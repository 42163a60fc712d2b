/*
 * Answers rays, sweeps and overlap queries against the Bullet world in terms of colliders.
 * QueryFilter first drops whole objects, then turns a reported object and part number into a
 * collider entry, or into none. The callbacks collect these entries while Bullet or RayVisitor
 * walks the candidates, and hitOf and sortedHits turn them into results. Nearest-only queries
 * shrink the closest fraction with each hit they keep, while the "all" queries leave it alone so
 * that farther hits still arrive. Rays and sweeps pass over a collider they start inside.
 */
#include "platform/physics/PhysicsQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/RayPrimitives.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// Overlapping by less than this at the start of a sweep counts as touching, not starting inside.
constexpr float kStartPenetration = 1e-3f;

// One hit before it becomes a result. The fraction runs from 0 at the query's start to 1 at its
// end; point and normal are in world space.
struct Found {
    const ColliderEntry* entry = nullptr;
    float fraction = 1.0f;
    Vector3 point;
    Vector3 normal;
};

const btCollisionObject& objectOf(const btBroadphaseProxy* proxy) {
    return *static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// For a compound shape Bullet puts the child's index in m_triangleIndex. For a mesh it is a
// triangle number, which does no harm: entryOf ignores the part for an object that stands for a
// single collider. With no shape info, -1 lets entryOf pick a body's lone part.
int partOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

// Only the basis is applied, as a normal is a direction and must not be moved by the object's
// position.
Vector3 worldNormal(const btCollisionObject& object, const btVector3& normal, bool inWorldSpace) {
    return fromBullet(inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal);
}

// Expects a direction of unit length if the distance is to be in world units: fraction 0.25 of a
// length of 20 gives 5.
RaycastHit hitOf(const Found& f, const Vector3& direction, float length) {
    RaycastHit hit;
    hit.collider = f.entry->collider;
    hit.rigidbody = f.entry->body != nullptr ? f.entry->body->body : nullptr;
    hit.point = f.point;
    // Meshes have no outside; their faces are turned towards the query.
    hit.normal = f.normal.dot(direction) > 0.0f ? -f.normal : f.normal;
    hit.normal = hit.normal.normalized();
    hit.distance = f.fraction * length;
    return hit;
}

// The nearest hit per collider, nearest first; equal distances in registration order.
std::vector<RaycastHit> sortedHits(const std::vector<Found>& found, const Vector3& direction, float length) {
    // Keyed by serial, which both merges repeated hits on one collider, such as several triangles
    // of a mesh, and leaves the entries in registration order for the sort below.
    std::map<std::uint64_t, Found> nearest;
    for (const Found& f : found) {
        auto [it, added] = nearest.emplace(f.entry->serial, f);
        if (!added && f.fraction < it->second.fraction) {
            it->second = f;
        }
    }
    std::vector<Found> ordered;
    for (const auto& [serial, f] : nearest) {
        ordered.push_back(f);
    }
    // The sort must be stable to keep registration order among equals: serials 3 and 7, both at
    // fraction 0.5, come out as 3, then 7.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> out;
    out.reserve(ordered.size());
    for (const Found& f : ordered) {
        out.push_back(hitOf(f, direction, length));
    }
    return out;
}

// Collects the hits of a ray. With all set it keeps each accepted one, otherwise just the latest,
// which is the nearest because hits beyond the closest fraction are no longer reported.
class RayCallback : public btCollisionWorld::RayResultCallback {
  public:
    RayCallback(const QueryFilter& filter, const Vector3& origin, const Vector3& end, bool all)
        : filter_(filter), origin_(origin), end_(end), all_(all) {
        // Bullet's default ray test against convex shapes strays far from the surface on long rays.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.mayAccept(objectOf(proxy));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderEntry* entry = filter_.resolve(*r.m_collisionObject, partOf(r.m_localShapeInfo));
        // Returning the unchanged fraction discards the hit without shortening the ray, so
        // colliders behind a skipped one can still be found.
        if (entry == nullptr || shape_geometry::contains(currentShape(*entry), origin_)) {
            return m_closestHitFraction;
        }
        const Found f{entry, r.m_hitFraction, Vector3::lerp(origin_, end_, r.m_hitFraction),
                      worldNormal(*r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)};
        // The closest fraction stays at 1 here. Lowering it would hide everything behind the first
        // hit.
        if (all_) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        found.assign(1, f);
        // Bullet's hasHit() looks at this member, so it is kept in step with the stored hit.
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<Found> found;

  private:
    const QueryFilter& filter_;
    Vector3 origin_;
    Vector3 end_;
    bool all_;
};

// The broadphase's candidates along a ray: boxes, spheres and capsules answered exactly, other shapes
// (meshes, compounds) by Bullet's own test; as Bullet's world ray test does, minus the convex cast.
class RayVisitor : public btBroadphaseRayCallback {
  public:
    RayVisitor(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : from_(from), to_(to), result_(result) {
        // The inverse direction, signs and length feed the broadphase's box test. A zero component
        // gets a large finite number in place of a division by zero. A ray of length 20 along (0,
        // 0, -1) has the z inverse -1, the signs 0, 0, 1 and m_lambda_max 20.
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        }
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = direction.dot(to - from);
        // rayTestSingle takes poses rather than points; a ray has no rotation, so both stay at
        // identity.
        fromPose_.setIdentity();
        fromPose_.setOrigin(from);
        toPose_.setIdentity();
        toPose_.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than fraction 0, so further candidates are passed over.
        if (result_.m_closestHitFraction == btScalar(0)) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Filtering comes before any shape test, so rejected objects cost no geometry work.
        if (!result_.needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        const btCollisionShape& shape = *object->getCollisionShape();
        if (!hasExactRayTest(shape)) {
            btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, object->getCollisionShape(),
                                            object->getWorldTransform(), result_);
            return true;
        }
        const auto hit = rayPrimitive(shape, object->getWorldTransform(), from_, to_);
        // The comparison is strict: at equal fractions the earlier hit stays, and since the
        // closest fraction begins at 1, a surface exactly at the ray's end is not reported.
        if (hit && hit->fraction < result_.m_closestHitFraction) {
            btVector3 normal = hit->normal;
            // No shape info is passed, so the part becomes -1. That resolves correctly because a
            // primitive shape belongs either to a collider's own object or to a body holding its
            // lone part's shape. The true below marks the normal as already in world space.
            btCollisionWorld::LocalRayResult local(object, nullptr, normal, hit->fraction);
            result_.addSingleResult(local, true);
        }
        return true;
    }

  private:
    btVector3 from_;
    btVector3 to_;
    btTransform fromPose_;
    btTransform toPose_;
    btCollisionWorld::RayResultCallback& result_;
};

void rayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    RayVisitor visitor(from, to, result);
    // Goes to the broadphase directly instead of through the world's rayTest, so that RayVisitor
    // chooses the test for each shape.
    world.getBroadphase()->rayTest(from, to, visitor);
}

// Collects the hits of a moving convex shape, in the same two modes as RayCallback. The check for
// starting inside is passed in, since it needs the sweep and the world.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
  public:
    SweepCallback(const QueryFilter& filter, bool all, std::function<bool(const ColliderEntry&)> startsInside)
        : filter_(filter), all_(all), startsInside_(std::move(startsInside)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.mayAccept(objectOf(proxy));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ColliderEntry* entry = filter_.resolve(*r.m_hitCollisionObject, partOf(r.m_localShapeInfo));
        // The start check stands last because it may run a contact test of its own; hits already
        // ruled out by the filter or by distance never reach it.
        if (entry == nullptr || (!all_ && r.m_hitFraction >= m_closestHitFraction) || startsInside_(*entry)) {
            return m_closestHitFraction;
        }
        // Despite its name, m_hitPointLocal holds a world position, so it is converted without the
        // object's transform; the normal does need the flag.
        const Found f{entry, r.m_hitFraction, fromBullet(r.m_hitPointLocal),
                      worldNormal(*r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace)};
        if (all_) {
            found.push_back(f);
            return m_closestHitFraction;
        }
        found.assign(1, f);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    std::vector<Found> found;

  private:
    const QueryFilter& filter_;
    bool all_;
    std::function<bool(const ColliderEntry&)> startsInside_;
};

// Gathers the colliders that touch a probe object, each once and ordered by serial. Without a
// filter any entry is taken; with `only` set, just that entry counts, which singles out one part
// when the tested object is a whole body.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCallback(const QueryFilter* filter, const btCollisionObject& probe,
                    const ColliderEntry* only = nullptr)
        : filter_(filter), probe_(probe), only_(only) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_ == nullptr || filter_->mayAccept(objectOf(proxy));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may put the probe on either side of the pair, so the other object and its part
        // index are picked by comparing addresses.
        const bool probeIs0 = w0->getCollisionObject() == &probe_;
        const btCollisionObject& other = *(probeIs0 ? w1 : w0)->getCollisionObject();
        const int part = probeIs0 ? index1 : index0;
        const ColliderEntry* entry =
            filter_ != nullptr ? filter_->resolve(other, part) : entryOf(other, part);
        // Distances are negative when shapes overlap. With the threshold at 0 touching counts; at
        // -0.001 an overlap of 0.0005 is ignored and one of 0.01 is kept.
        if (entry != nullptr && (only_ == nullptr || entry == only_) &&
            cp.getDistance() <= m_closestDistanceThreshold) {
            found.emplace(entry->serial, entry->collider);
        }
        return 0.0f;
    }

    std::map<std::uint64_t, Collider*> found;

  private:
    const QueryFilter* filter_;
    const btCollisionObject& probe_;
    const ColliderEntry* only_;
};

}  // namespace

// Reads the object's present layer rather than the one stored in the entry when it was last
// filtered. Colliders that are registered but not in the world are refused.
bool QueryFilter::accepts(const ColliderEntry& entry) const {
    return entry.inWorld && (layerMask & layerBit(entry.object->layer())) != 0 &&
           (triggers == QueryTriggers::Collide || !entry.trigger);
}

bool QueryFilter::mayAccept(const btCollisionObject& object) const {
    if (object.getUserIndex() == static_cast<int>(EntryKind::Collider)) {
        return accepts(*static_cast<const ColliderEntry*>(object.getUserPointer()));
    }
    if (object.getUserIndex() != static_cast<int>(EntryKind::Body)) {
        return false;
    }
    // A body none of whose parts could be reported (the walker's own capsule under its probes) is left
    // out before Bullet works out where the query meets it.
    const auto& parts = static_cast<const BodyEntry*>(object.getUserPointer())->parts;
    return std::any_of(parts.begin(), parts.end(), [&](const ColliderEntry* part) { return accepts(*part); });
}

// The second, exact check: mayAccept lets a body through for the sake of one part, but the query
// may have hit another that the filter refuses.
const ColliderEntry* QueryFilter::resolve(const btCollisionObject& object, int part) const {
    const ColliderEntry* entry = entryOf(object, part);
    return entry != nullptr && accepts(*entry) ? entry : nullptr;
}

std::optional<RaycastHit> PhysicsQueries::ray(const Vector3& origin, const Vector3& direction, float distance,
                                              const QueryFilter& filter) const {
    const Vector3 end = origin + direction * distance;
    RayCallback callback(filter, origin, end, false);
    bulletTime_.time([&] { rayTest(world_, toBullet(origin), toBullet(end), callback); });
    if (callback.found.empty()) {
        return std::nullopt;
    }
    // In nearest mode the list holds at most one hit.
    return hitOf(callback.found.front(), direction, distance);
}

std::vector<RaycastHit> PhysicsQueries::rayAll(const Vector3& origin, const Vector3& direction,
                                               float distance, const QueryFilter& filter) const {
    const Vector3 end = origin + direction * distance;
    RayCallback callback(filter, origin, end, true);
    bulletTime_.time([&] { rayTest(world_, toBullet(origin), toBullet(end), callback); });
    return sortedHits(callback.found, direction, distance);
}

bool PhysicsQueries::overlapsAtStart(const Sweep& sweep, const ColliderEntry& entry) const {
    const ColliderShape shape = currentShape(entry);
    // Two tests in turn: first whether a start point of the sweep lies within the collider's
    // present shape, then, if none does, a contact test of the whole swept shape at its starting
    // pose.
    for (const Vector3& p : sweep.starts) {
        if (shape_geometry::contains(shape, p)) {
            return true;
        }
    }
    btCollisionObject probe;
    // The cast is there only because setCollisionShape takes a non-const pointer. The probe does
    // not own the shape.
    probe.setCollisionShape(const_cast<btConvexShape*>(sweep.shape));
    probe.setWorldTransform(sweep.from);
    // No filter is needed, as the entry has already passed the sweep's. Passing the entry matters
    // because bulletObject() may be a body with other parts, whose contacts must not count.
    OverlapCallback callback(nullptr, probe, &entry);
    // The sign is negative because the limit is a penetration depth, so resting against a surface
    // does not exclude it from the sweep.
    callback.m_closestDistanceThreshold = -kStartPenetration;
    world_.contactPairTest(&probe, entry.bulletObject(), callback);  // inside a sweep: timed with it
    return !callback.found.empty();
}

std::optional<RaycastHit> PhysicsQueries::sweep(const Sweep& sweep, const QueryFilter& filter) const {
    SweepCallback callback(filter, false,
                           [&](const ColliderEntry& entry) { return overlapsAtStart(sweep, entry); });
    // Copying the start pose keeps the rotation the same at both ends: the shape slides without
    // turning.
    btTransform to = sweep.from;
    to.setOrigin(sweep.from.getOrigin() + toBullet(sweep.direction * sweep.distance));
    bulletTime_.time([&] { world_.convexSweepTest(sweep.shape, sweep.from, to, callback); });
    if (callback.found.empty()) {
        return std::nullopt;
    }
    return hitOf(callback.found.front(), sweep.direction, sweep.distance);
}

std::vector<RaycastHit> PhysicsQueries::sweepAll(const Sweep& sweep, const QueryFilter& filter) const {
    // Hits come in no useful order and may repeat a collider, so sortedHits reduces and orders
    // them afterwards.
    SweepCallback callback(filter, true,
                           [&](const ColliderEntry& entry) { return overlapsAtStart(sweep, entry); });
    btTransform to = sweep.from;
    to.setOrigin(sweep.from.getOrigin() + toBullet(sweep.direction * sweep.distance));
    bulletTime_.time([&] { world_.convexSweepTest(sweep.shape, sweep.from, to, callback); });
    return sortedHits(callback.found, sweep.direction, sweep.distance);
}

std::vector<Collider*> PhysicsQueries::overlap(btCollisionShape& shape, const btTransform& pose,
                                               const QueryFilter& filter) const {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    // The distance threshold keeps Bullet's default of 0, so colliders that merely touch the shape
    // are included.
    OverlapCallback callback(&filter, probe);
    bulletTime_.time([&] { world_.contactTest(&probe, callback); });
    std::vector<Collider*> out;
    out.reserve(callback.found.size());
    // The map is ordered by serial, so the result comes in registration order whatever order
    // Bullet found the contacts in.
    for (const auto& [serial, collider] : callback.found) {
        out.push_back(collider);
    }
    return out;
}

}  // namespace fl
