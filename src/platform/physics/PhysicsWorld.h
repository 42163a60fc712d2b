#pragma once

// The Bullet world behind PhysicsSystem: the colliders and bodies it holds, kept in step with their
// objects. Only for the physics layer's own sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/EntryOrder.h"
#include "platform/physics/PairRules.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/TriggerDispatcher.h"

namespace fl {

class Log;
class Rigidbody;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Log& log);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsQueries& queries() const { return queries_; }
    LibraryTime& bulletStepTime() { return stepTime_; }
    const PairRules& rules() const { return rules_; }
    void setGravity(const Vector3& gravity);
    void setMatrix(const LayerCollisionMatrix& matrix);
    void setIgnored(Collider& a, Collider& b, bool ignored);

    // Objects, poses and contacts: one fixed step of `seconds`. Layers are read again only when
    // `layerEpoch` differs from the last step's.
    void step(float seconds, std::uint64_t layerEpoch);

    void addCollider(Collider& collider);
    // Reports the exits of its touches.
    void removeCollider(Collider& collider);
    void rebuildCollider(Collider& collider);
    // A collider being deleted: out of the world without any call; its ignored pairs end.
    void colliderGone(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // Mass, gravity, drag or frozen axes changed; a kinematic switch rebuilds the body.
    void rebuildBody(Rigidbody& body);
    void bodyGone(Rigidbody& body);
    // Drops every pair Bullet holds and every touch, without a call. Bullet searches all its pairs for
    // each object taken out of the world; with none left, taking out every object costs linear time.
    void dropPairs();

  private:
    ColliderEntry* find(const Collider& collider);
    BodyEntry* findBody(const Collider& collider);
    void place(ColliderEntry& entry);
    void unplace(ColliderEntry& entry);
    void addOwnObject(ColliderEntry& entry);
    static bool standsAlone(const BodyEntry& body);
    void rebuildCompound(BodyEntry& body);
    void applySettings(BodyEntry& body);
    void refilter(ColliderEntry& entry);
    void wakeTouching(const ColliderEntry& entry);
    void eraseBody(BodyEntry& body);
    // Sets the body a collider moves with, none for null.
    static void attach(ColliderEntry& entry, BodyEntry* body);
    void syncColliders(bool layersMayHaveChanged);
    void syncBodies(float seconds);
    void writeBodies();

    Log& log_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<TriggerDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairRules rules_;
    BroadphaseFilter filter_{rules_};
    ContactTracker tracker_;
    PhysicsQueries queries_;
    LibraryTime stepTime_;
    btVector3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint64_t nextSerial_ = 1;
    std::uint64_t layerEpoch_ = ~std::uint64_t{0};
    std::unordered_map<const Collider*, std::unique_ptr<ColliderEntry>> colliders_;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies_;
    // The same in registration order, for work whose order shows.
    EntryOrder<ColliderEntry> colliderOrder_;
    EntryOrder<BodyEntry> bodyOrder_;
};

}  // namespace fl
