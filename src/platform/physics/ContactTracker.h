#pragma once

// Turns Bullet's contact manifolds into enter, stay and exit calls; only for the physics layer's sources.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/physics/PairIndex.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/TriggerDispatcher.h"
#include "platform/world/Handle.h"

namespace fl {

class ContactTracker {
  public:
    // Solid colliders this close count as touching (triggers must overlap).
    static constexpr float kContactOffset = 0.01f;

    // After a step: finds what touches now (the manifolds and the dispatcher's trigger overlaps) and calls
    // the hooks for touches that began, went on and ended. A touch between two colliders that are both
    // at rest (asleep or static) goes on as it last was, unread, until one of them wakes.
    void update(TriggerDispatcher& dispatcher);
    // A collider leaving the world: the exits of its touches are reported now.
    void removed(const ColliderEntry& entry);
    // The same without any call, as when the whole scene goes away.
    void forget(const ColliderEntry& entry);
    // The bodies of the colliders touching this one.
    std::vector<BodyEntry*> bodiesTouching(const ColliderEntry& entry) const;
    bool touching(const ColliderEntry& a, const ColliderEntry& b) const;
    void clear() {
        touches_.clear();
        keys_.clear();
    }

  private:
    enum class Phase { Enter, Stay, Exit };
    using Key = PairIndex::Pair;

    struct RawContact {
        Vector3 onA;
        Vector3 onB;
        Vector3 normal;  // from b towards a
        float distance = 0.0f;
    };

    // a is the side registered first.
    struct Touch {
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
        bool trigger = false;
        bool entered = false;
        std::uint64_t seen = 0;  // the last update that found it
        std::vector<RawContact> contacts;
        Vector3 relativeVelocity;  // b's less a's
    };

    // What a call needs, kept apart from the entries: a hook may take colliders out of the world.
    struct Event {
        Phase phase = Phase::Enter;
        Key key;
        bool trigger = false;
        Handle<Collider> a;
        Handle<Collider> b;
        Handle<Rigidbody> bodyA;
        Handle<Rigidbody> bodyB;
        std::vector<RawContact> contacts;
        Vector3 relativeVelocity;
    };

    static Key keyOf(const ColliderEntry& a, const ColliderEntry& b);
    // The touch of the pair as found by this update; one that turned from trigger to solid or back ends
    // (its exit queued) and begins again.
    Touch& touchOf(ColliderEntry& e0, ColliderEntry& e1, bool trigger);
    void gather(TriggerDispatcher& dispatcher);
    static bool resting(const Touch& touch);
    static Event eventOf(Phase phase, const Key& key, const Touch& touch);
    void deliver(const Event& event);
    std::map<Key, Touch>::iterator erase(std::map<Key, Touch>::iterator touch);

    std::map<Key, Touch> touches_;
    PairIndex keys_;  // of touches_, found from either collider's serial
    std::uint64_t updates_ = 0;
    std::vector<Event> exits_;  // of this update, in the order they are found
};

}  // namespace fl
