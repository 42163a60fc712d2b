/*
 * Checks the arguments of physics calls, hands them to one PhysicsWorld, and turns scene settings
 * into that world's state. Ray and sweep directions pass through reachOf(), which gives a unit
 * vector and a bounded length; bad input goes to reject() and the result is empty. Sphere queries
 * are capsule queries with both points equal, and the casts of volumes meet in sweep(), which gets
 * its Bullet shape from capsuleBetween(). Gravity and the layer matrix are held here as well as in
 * the world, so a change has to go through the setters to reach both.
 */
#include "platform/physics/PhysicsSystem.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneLoader.h"

namespace fl {

namespace {

// Bullet needs finite ends; nothing in a scene is this far.
constexpr float kMaxQueryDistance = 100000.0f;

// One NaN or infinite component is enough to refuse the whole vector.
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The unit direction and usable length of a query, or nothing.
struct Reach {
    Vector3 direction;
    float distance = 0.0f;
};

// An infinite maxDistance is allowed and clamped, so an unlimited ray becomes 100000 long, and a
// negative one becomes 0. NaN has to be caught first, as clamping would let it through. The length
// of the direction does not scale the reach: (0, 0, 2) with distance 5 gives (0, 0, 1) and 5.
std::optional<Reach> reachOf(const Vector3& direction, float maxDistance) {
    const float length = direction.length();
    if (!finite(direction) || length < 1e-6f || std::isnan(maxDistance)) {
        return std::nullopt;
    }
    return Reach{direction / length, std::clamp(maxDistance, 0.0f, kMaxQueryDistance)};
}

// A capsule shape between two cap centres, posed at their midpoint.
struct CapsuleProbe {
    // Owned here. A Sweep only borrows the pointer, so the probe has to outlive the query that
    // uses it.
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
};

// Bullet measures a capsule's height between the cap centres, so the gap between the points is
// passed as it is. Points (0, 0, 0) and (0, 2, 0) with radius 0.5 give height 2 posed at (0, 1,
// 0), which is 3 long from end to end.
CapsuleProbe capsuleBetween(const Vector3& p1, const Vector3& p2, float radius) {
    const Vector3 axis = p2 - p1;
    const float length = axis.length();
    CapsuleProbe probe;
    probe.pose.setIdentity();
    probe.pose.setOrigin(toBullet((p1 + p2) * 0.5f));
    // Points that coincide have no axis to divide by, and a capsule of no height is a sphere. The
    // sphere queries, which pass the same point twice, take this way out.
    if (length < 1e-6f) {
        probe.shape = std::make_unique<btSphereShape>(radius);
        return probe;
    }
    probe.shape = std::make_unique<btCapsuleShape>(radius, length);
    // Bullet's capsule runs along y; turn y onto the axis.
    const btVector3 from(0, 1, 0);
    const btVector3 to = toBullet(axis / length);
    // The cross product is the axis to turn about. It vanishes when the capsule is parallel to y,
    // so that case is settled apart: up needs no turn, down half a turn about x. For an axis along
    // +x the cross product is (0, 0, -1) and the angle a quarter turn.
    const btVector3 cross = from.cross(to);
    if (cross.length2() < 1e-12f) {
        probe.pose.setRotation(to.y() > 0 ? btQuaternion::getIdentity()
                                          : btQuaternion(btVector3(1, 0, 0), SIMD_PI));
    } else {
        // Rounding can carry the dot product just past 1, where acos gives NaN; the clamp prevents
        // that.
        probe.pose.setRotation(
            btQuaternion(cross.normalized(), std::acos(std::clamp(from.dot(to), -1.0f, 1.0f))));
    }
    return probe;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), world_(std::make_unique<PhysicsWorld>(engine.log())) {}

// Defined here because destroying the unique_ptr needs the full PhysicsWorld type, which the
// header only declares.
PhysicsSystem::~PhysicsSystem() = default;

// The text itself is the key: insert() reports true only the first time a text is seen. raycast()
// and raycastAll() use the same words and so share one log line for the life of this object.
void PhysicsSystem::reject(const std::string& what) const {
    if (rejected_.insert(what).second) {
        engine_.log().warning("physics query: " + what + "; nothing is found");
    }
}

// Gravity and the fixed step go back to their defaults before the settings are read, so a scene
// that leaves them out does not inherit those of the scene before.
void PhysicsSystem::sceneLoaded(const SceneContent& content) {
    const auto it = content.settings.find("physics");
    // Settings that are absent or not an object become an empty object, so the lookups below find
    // nothing and the defaults stand.
    const Json physics = it != content.settings.end() && it->is_object() ? *it : Json::object();
    setLayerCollisions(LayerCollisionMatrix::fromSettings(physics, engine_.log()));
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    if (const auto g = physics.find("gravity"); g != physics.end()) {
        if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() &&
            (*g)[2].is_number()) {
            gravity = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
        } else {
            engine_.log().warning("physics settings: gravity is not [x, y, z]; the usual gravity is used");
        }
    }
    setGravity(gravity);
    // The default has to go in first: setFixedTimestep() keeps the current step when it refuses a
    // value.
    engine_.time().setFixedDeltaTime(Time::kDefaultFixedStep);
    if (const auto step = physics.find("fixedTimestep"); step != physics.end()) {
        // A value that is not a number is passed on as 0, which setFixedTimestep() refuses with
        // its own log line.
        setFixedTimestep(step->is_number() ? step->get<float>() : 0.0f);
    }
}

// The layer epoch lets the world skip comparing the layer of each collider in steps where the
// epoch has not moved.
void PhysicsSystem::fixedStep(float seconds) {
    world_->step(seconds, engine_.world().layerEpoch());
}

// Both clocks are reset on turning measuring off as well as on, so read bulletTime() before
// switching it off.
void PhysicsSystem::setMeasuringBulletTime(bool on) {
    for (LibraryTime* time : {&world_->bulletStepTime(), &world_->queries().bulletTime()}) {
        time->setMeasuring(on);
        time->reset();
    }
}

PhysicsSystem::BulletTime PhysicsSystem::bulletTime() const {
    return {world_->bulletStepTime().seconds(), world_->queries().bulletTime().seconds()};
}

// A refused value leaves both the copy here and the world's gravity as they were.
void PhysicsSystem::setGravity(const Vector3& gravity) {
    if (!finite(gravity)) {
        engine_.log().warning("physics: gravity is not a number; left as it was");
        return;
    }
    gravity_ = gravity;
    world_->setGravity(gravity);
}

// The step is stored in the engine's time alone, so there is no second copy to keep in agreement.
float PhysicsSystem::fixedTimestep() const {
    return engine_.time().fixedDeltaTime();
}

void PhysicsSystem::setFixedTimestep(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        engine_.log().warning("physics: fixed step " + std::to_string(seconds) +
                              " s is not above 0; left as it was");
        return;
    }
    engine_.time().setFixedDeltaTime(seconds);
}

// The copy here answers layerCollisions() and is the base for single changes; the world's copy is
// the one that filters pairs.
void PhysicsSystem::setLayerCollisions(const LayerCollisionMatrix& matrix) {
    matrix_ = matrix;
    world_->setMatrix(matrix);
}

// The change is tried on a copy, so a refused layer leaves the matrix in use untouched. A good one
// goes through setLayerCollisions(), which makes the world look at its pairs again.
void PhysicsSystem::setLayerCollision(int a, int b, bool collide) {
    LayerCollisionMatrix matrix = matrix_;
    if (!matrix.set(a, b, collide)) {
        engine_.log().warning("physics: layers " + std::to_string(a) + " and " + std::to_string(b) +
                              " are not both 0 to 31; the layer matrix is unchanged");
        return;
    }
    setLayerCollisions(matrix);
}

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    world_->setIgnored(a, b, ignore);
}

// Pairs are looked up by handle id, so the answer does not depend on either collider being
// enabled.
bool PhysicsSystem::isCollisionIgnored(const Collider& a, const Collider& b) const {
    return world_->rules().ignored(a.handleId(), b.handleId());
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    const auto reach = reachOf(direction, maxDistance);
    if (!reach || !finite(origin)) {
        reject("a ray needs a finite start, a direction and a distance");
        return std::nullopt;
    }
    // The query requires a unit direction and a finite distance, which is what reachOf() has just
    // made.
    return world_->queries().ray(origin, reach->direction, reach->distance, {layerMask, triggers});
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, std::uint32_t layerMask,
                                                  QueryTriggers triggers) const {
    const auto reach = reachOf(direction, maxDistance);
    if (!reach || !finite(origin)) {
        reject("a ray needs a finite start, a direction and a distance");
        return {};
    }
    return world_->queries().rayAll(origin, reach->direction, reach->distance, {layerMask, triggers});
}

// The ends are tested here so that the log speaks of a line; raycast() would otherwise report the
// fault as that of a ray.
std::optional<RaycastHit> PhysicsSystem::linecast(const Vector3& from, const Vector3& to,
                                                  std::uint32_t layerMask, QueryTriggers triggers) const {
    if (!finite(from) || !finite(to)) {
        reject("a line needs finite ends");
        return std::nullopt;
    }
    const Vector3 along = to - from;
    // Ends that coincide are no fault, so this finds nothing without a log line. Passed on, the
    // zero direction would be rejected.
    if (along.length() < 1e-6f) {
        return std::nullopt;
    }
    // raycast() brings the direction to unit length itself, so the full length is given apart as
    // the distance. From (0, 0, 0) to (0, 0, 4) is a ray along z that ends at 4.
    return raycast(from, along, along.length(), layerMask, triggers);
}

std::optional<RaycastHit> PhysicsSystem::sphereCast(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    std::uint32_t layerMask, QueryTriggers triggers) const {
    return capsuleCast(origin, origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsSystem::sphereCastAll(const Vector3& origin, float radius,
                                                     const Vector3& direction, float maxDistance,
                                                     std::uint32_t layerMask, QueryTriggers triggers) const {
    return capsuleCastAll(origin, origin, radius, direction, maxDistance, layerMask, triggers);
}

// With `all` false, sweep() returns a list of one hit or none, which is unpacked here.
std::optional<RaycastHit> PhysicsSystem::capsuleCast(const Vector3& point1, const Vector3& point2,
                                                     float radius, const Vector3& direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     QueryTriggers triggers) const {
    const std::vector<RaycastHit> hits =
        sweep(point1, point2, radius, direction, maxDistance, layerMask, triggers, false);
    return hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
}

std::vector<RaycastHit> PhysicsSystem::capsuleCastAll(const Vector3& point1, const Vector3& point2,
                                                      float radius, const Vector3& direction,
                                                      float maxDistance, std::uint32_t layerMask,
                                                      QueryTriggers triggers) const {
    return sweep(point1, point2, radius, direction, maxDistance, layerMask, triggers, true);
}

// The common path of the sphere and capsule casts. `all` chooses between every hit and the single
// one, and both come back as a list so that the checks and the probe are written once.
std::vector<RaycastHit> PhysicsSystem::sweep(const Vector3& point1, const Vector3& point2, float radius,
                                             const Vector3& direction, float maxDistance,
                                             std::uint32_t layerMask, QueryTriggers triggers,
                                             bool all) const {
    const auto reach = reachOf(direction, maxDistance);
    if (!reach || !finite(point1) || !finite(point2) || !std::isfinite(radius) || radius <= 0.0f) {
        reject("a sweep needs finite points, a radius above 0, a direction and a distance");
        return {};
    }
    // A sweep of no length is valid input that finds nothing, so it leaves no log line; a negative
    // maxDistance also arrives here as 0.
    if (reach->distance <= 0.0f) {
        return {};
    }
    const CapsuleProbe probe = capsuleBetween(point1, point2, radius);
    // Both cap centres are given as start points. For a sphere cast they are the same point twice.
    Sweep s{probe.shape.get(), probe.pose, reach->direction, reach->distance, {point1, point2}};
    const QueryFilter filter{layerMask, triggers};
    if (all) {
        return world_->queries().sweepAll(s, filter);
    }
    std::optional<RaycastHit> hit = world_->queries().sweep(s, filter);
    return hit ? std::vector<RaycastHit>{*hit} : std::vector<RaycastHit>{};
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vector3& center, float radius,
                                                    std::uint32_t layerMask, QueryTriggers triggers) const {
    return overlapCapsule(center, center, radius, layerMask, triggers);
}

// No direction is involved, so the points and the radius are checked here without reachOf().
std::vector<Collider*> PhysicsSystem::overlapCapsule(const Vector3& point1, const Vector3& point2,
                                                     float radius, std::uint32_t layerMask,
                                                     QueryTriggers triggers) const {
    if (!finite(point1) || !finite(point2) || !std::isfinite(radius) || radius <= 0.0f) {
        reject("an overlap needs finite points and a radius above 0");
        return {};
    }
    CapsuleProbe probe = capsuleBetween(point1, point2, radius);
    return world_->queries().overlap(*probe.shape, probe.pose, {layerMask, triggers});
}

std::vector<Collider*> PhysicsSystem::overlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& rotation, std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    if (!finite(center) || !finite(halfExtents) || halfExtents.x <= 0.0f || halfExtents.y <= 0.0f ||
        halfExtents.z <= 0.0f) {
        reject("a box overlap needs a finite centre and half sizes above 0");
        return {};
    }
    btBoxShape box(toBullet(halfExtents));
    // Bullet gives a box a collision margin by default; it is set to zero so that the test works
    // with the plain box of these half sizes.
    box.setMargin(0.0f);
    return world_->queries().overlap(box, toBullet(center, rotation.normalized()), {layerMask, triggers});
}

// The whole overlap list is built and only tested for being empty. Bad arguments therefore answer
// false, with the log line of the overlap query.
bool PhysicsSystem::checkSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                QueryTriggers triggers) const {
    return !overlapSphere(center, radius, layerMask, triggers).empty();
}

bool PhysicsSystem::checkCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                 std::uint32_t layerMask, QueryTriggers triggers) const {
    return !overlapCapsule(point1, point2, radius, layerMask, triggers).empty();
}

void PhysicsSystem::colliderEnabled(Collider& collider) {
    world_->addCollider(collider);
}

// Disabling keeps the collider's ignored pairs; colliderGone() is the call that forgets them.
void PhysicsSystem::colliderDisabled(Collider& collider) {
    world_->removeCollider(collider);
}

void PhysicsSystem::colliderChanged(Collider& collider) {
    world_->rebuildCollider(collider);
}

void PhysicsSystem::colliderGone(Collider& collider) {
    world_->colliderGone(collider);
}

void PhysicsSystem::worldEnding() {
    world_->dropPairs();
}

void PhysicsSystem::bodyEnabled(Rigidbody& body) {
    world_->addBody(body);
}

void PhysicsSystem::bodyDisabled(Rigidbody& body) {
    world_->removeBody(body);
}

void PhysicsSystem::bodyChanged(Rigidbody& body) {
    world_->rebuildBody(body);
}

// Unlike bodyDisabled(), this does not place the body's colliders again, since the scene around it
// may be on its way out.
void PhysicsSystem::bodyGone(Rigidbody& body) {
    world_->bodyGone(body);
}

}  // namespace fl
