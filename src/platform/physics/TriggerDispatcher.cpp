/*
 * Splits the pairs of Bullet's broadphase in two during a collision pass. A pair with a trigger is
 * expanded into its single colliders, which are tested exactly and recorded in overlaps_; other
 * pairs, and those with a shape the test cannot take, go to Bullet's default callback. The
 * recorded list is valid until the next pass starts.
 */
#include "platform/physics/TriggerDispatcher.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PairRules.h"
#include "platform/physics/ShapeOverlap.h"

namespace fl {

namespace {

bool isTrigger(const btCollisionObject& o) {
    // The user index tells what the user pointer points to, so it must be checked before the cast.
    return o.getUserIndex() == static_cast<int>(EntryKind::Collider) &&
           static_cast<const ColliderEntry*>(o.getUserPointer())->trigger;
}

}  // namespace

// On false, out may hold only some of the parts, so its content must not be used.
bool TriggerDispatcher::solidsOf(const btCollisionObject& o, std::vector<Solid>& out) {
    out.clear();
    switch (static_cast<EntryKind>(o.getUserIndex())) {
        case EntryKind::Collider: {
            auto* e = static_cast<ColliderEntry*>(o.getUserPointer());
            out.push_back({e, e->shape});  // an object of its own sits where its shape was placed
            return shape_overlap::solid(e->shape);
        }
        case EntryKind::Body: {
            // A body's parts move with it through the step: their poses come from Bullet's.
            for (ColliderEntry* part : static_cast<const BodyEntry*>(o.getUserPointer())->parts) {
                if (!shape_overlap::solid(part->shape)) {
                    return false;
                }
                // The part's local pose applies first, then the body's. The result goes into a
                // copy, leaving the entry's own shape as it was.
                const btTransform pose = o.getWorldTransform() * part->local;
                ColliderShape shape = part->shape;
                shape.position = fromBullet(pose.getOrigin());
                shape.rotation = fromBullet(pose.getRotation());
                out.push_back({part, shape});
            }
            return true;
        }
        case EntryKind::None:
            break;
    }
    return false;
}

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&TriggerDispatcher::nearCallback);
}

void TriggerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                  const btDispatcherInfo& info, btDispatcher* dispatcher) {
    // The base call runs nearCallback for the pairs, so the list has to be emptied before it.
    overlaps_.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
}

void TriggerDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto& self = static_cast<TriggerDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A tested trigger pair ends here even when nothing overlaps, so Bullet makes no contacts for
    // it.
    if ((isTrigger(*a) || isTrigger(*b)) && self.testTriggerPair(*a, *b)) {
        return;
    }
    defaultNearCallback(pair, dispatcher, info);
}

bool TriggerDispatcher::testTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    // Both sides are expanded before anything is recorded, so a pair handed back to Bullet leaves
    // no entries in overlaps_.
    if (!solidsOf(a, solidsA_) || !solidsOf(b, solidsB_)) {
        return false;
    }
    for (const Solid& x : solidsA_) {
        for (const Solid& y : solidsB_) {
            // The rules are asked for each pair of colliders: a body of three parts against one
            // trigger can add up to three overlaps.
            if (x.entry->rules->mayMeet(*x.entry, *y.entry) && shape_overlap::overlap(x.shape, y.shape)) {
                overlaps_.push_back({x.entry, y.entry});
            }
        }
    }
    return true;
}

}  // namespace fl
