#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/physics/RaycastHit.h"
#include "platform/world/EngineSystem.h"

namespace fl {

class Collider;
class Engine;
class PhysicsWorld;
class Rigidbody;

// The physics world of the running game, stepped in the engine's fixed steps (none run at time scale 0).
//
// Contacts. After each step the components of both objects hear about touches that began, went on and
// ended: trigger calls when either collider is a trigger, collision calls otherwise. A collision needs a
// dynamic body on one side; a trigger call needs a body (dynamic or kinematic) on one side. Two colliders of
// one body never meet. The layer collision matrix and ignored pairs hold back collisions and trigger calls
// alike. Calls go to enabled components on active objects that are not waiting to be destroyed. When a
// collider is disabled or destroyed while touching, the exit is reported at once to the other side.
//
// Queries see the colliders as of the last step, plus those enabled since. No ray or sweep reports a
// collider that contains its start point, and no sweep one it overlaps there; use an overlap query for
// those. Bad arguments (no direction, a radius not above 0, values that are not numbers) find nothing and
// leave a log line.
class PhysicsSystem : public EngineSystem {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Reads the scene's "physics" settings: "gravity" [x, y, z], "fixedTimestep" seconds,
    // "ignoreLayerCollisions" [[a, b], ...]. What a scene leaves out takes its default (0, −9.81, 0),
    // 0.02 s, every layer colliding.
    void sceneLoaded(const SceneContent& content) override;
    void fixedStep(float seconds) override;

    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& gravity);
    float fixedTimestep() const;
    // Not above 0: ignored with a log line.
    void setFixedTimestep(float seconds);

    const LayerCollisionMatrix& layerCollisions() const { return matrix_; }
    void setLayerCollisions(const LayerCollisionMatrix& matrix);
    // A layer outside 0..31 changes nothing and leaves a log line.
    void setLayerCollision(int a, int b, bool collide);
    // Stops (or restores) contacts and trigger calls between two colliders. It holds while they are
    // inactive and ends when either is destroyed.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isCollisionIgnored(const Collider& a, const Collider& b) const;

    std::optional<RaycastHit> raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kUnlimitedDistance,
                                      std::uint32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // One hit per collider, nearest first.
    std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kUnlimitedDistance,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<RaycastHit> linecast(const Vector3& from, const Vector3& to,
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<RaycastHit> sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance = kUnlimitedDistance,
                                         std::uint32_t layerMask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<RaycastHit> sphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance = kUnlimitedDistance,
                                          std::uint32_t layerMask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    // A capsule whose cap centres are point1 and point2, moved along `direction`.
    std::optional<RaycastHit> capsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                                          const Vector3& direction, float maxDistance = kUnlimitedDistance,
                                          std::uint32_t layerMask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<RaycastHit> capsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                           const Vector3& direction, float maxDistance = kUnlimitedDistance,
                                           std::uint32_t layerMask = kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide) const;

    // Every collider touching or inside the shape, in the order they were enabled.
    std::vector<Collider*> overlapSphere(const Vector3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<Collider*> overlapCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                          std::uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    std::vector<Collider*> overlapBox(const Vector3& center, const Vector3& halfExtents,
                                      const Quaternion& rotation = Quaternion::identity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    bool checkSphere(const Vector3& center, float radius, std::uint32_t layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Collide) const;
    bool checkCapsule(const Vector3& point1, const Vector3& point2, float radius,
                      std::uint32_t layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide) const;

    // Seconds spent inside Bullet since measuring began: its steps, and its traversals and tests for the
    // queries. Off unless a benchmark turns it on.
    struct BulletTime {
        double step = 0.0;
        double queries = 0.0;
    };
    void setMeasuringBulletTime(bool on);
    BulletTime bulletTime() const;

    // Called by colliders and bodies as they come and go or change.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderChanged(Collider& collider);
    void colliderGone(Collider& collider);
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);
    void bodyChanged(Rigidbody& body);
    void bodyGone(Rigidbody& body);
    // Every object is about to be destroyed, with no step in between: what touches what is dropped at once
    // instead of searched for each object as it goes, and no exit is reported.
    void worldEnding();

  private:
    std::vector<RaycastHit> sweep(const Vector3& point1, const Vector3& point2, float radius,
                                  const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                                  QueryTriggers triggers, bool all) const;
    // A bad argument is logged once per kind of fault, so a caller in a loop does not flood the log.
    void reject(const std::string& what) const;

    Engine& engine_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    LayerCollisionMatrix matrix_;
    std::unique_ptr<PhysicsWorld> world_;
    mutable std::set<std::string> rejected_;
};

}  // namespace fl
