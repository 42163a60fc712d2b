#pragma once

// Bullet's dispatcher, except that pairs with a trigger are decided by an exact overlap test of our own:
// a trigger needs a yes or no, not the penetration depth and contact points Bullet would work out. Only
// for the physics layer's own sources.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/physics/PhysicsEntries.h"

namespace fl {

class TriggerDispatcher : public btCollisionDispatcher {
  public:
    struct Overlap {
        ColliderEntry* a = nullptr;
        ColliderEntry* b = nullptr;
    };

    explicit TriggerDispatcher(btCollisionConfiguration* config);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

    // The trigger pairs found overlapping by the last collision pass; pairs with a mesh go through
    // Bullet's manifolds instead.
    const std::vector<Overlap>& triggerOverlaps() const { return overlaps_; }

  private:
    struct Solid {
        ColliderEntry* entry = nullptr;
        ColliderShape shape;  // where it is in this pass
    };

    // The colliders a Bullet object stands for; false when one is not a solid shape.
    static bool solidsOf(const btCollisionObject& object, std::vector<Solid>& out);
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    // False when a side has a shape the overlap test does not take: Bullet decides that pair.
    bool testTriggerPair(const btCollisionObject& a, const btCollisionObject& b);

    std::vector<Overlap> overlaps_;
    std::vector<Solid> solidsA_;  // kept between pairs, so a pass allocates nothing
    std::vector<Solid> solidsB_;
};

}  // namespace fl
