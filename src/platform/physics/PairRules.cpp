/*
 * Decides which colliders may touch and hands those decisions to Bullet. BroadphaseFilter judges
 * whole objects first and lets a body through when one of its parts qualifies; the child shape
 * hook then judges the parts of compound shapes one pair at a time. Both ends meet in the mayMeet
 * of two collider entries, which reads the layer matrix and the ignored pairs. Friction and
 * restitution of a contact are mixed here too, from values stored on the Bullet objects
 * themselves.
 */
#include "platform/physics/PairRules.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "platform/physics/PhysicsEntries.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// The user pointer carries no type, so the user index has to name the record kind before the cast.
const ColliderEntry* colliderOf(const btCollisionObject& o) {
    return o.getUserIndex() == static_cast<int>(EntryKind::Collider)
               ? static_cast<const ColliderEntry*>(o.getUserPointer())
               : nullptr;
}

const BodyEntry* bodyOf(const btCollisionObject& o) {
    return o.getUserIndex() == static_cast<int>(EntryKind::Body)
               ? static_cast<const BodyEntry*>(o.getUserPointer())
               : nullptr;
}

// The colliders a Bullet object stands for: itself, or a body's parts.
template <class F>
bool anyCollider(const btCollisionObject& o, F&& f) {
    if (const ColliderEntry* c = colliderOf(o)) {
        return f(*c);
    }
    // A body with no parts gives false, so it meets nothing.
    if (const BodyEntry* b = bodyOf(o)) {
        return std::any_of(b->parts.begin(), b->parts.end(), [&](const ColliderEntry* c) { return f(*c); });
    }
    return false;
}

// Triggers are objects of their own, never parts of a body.
bool isTrigger(const btCollisionObject& o) {
    const ColliderEntry* c = colliderOf(o);
    return c != nullptr && c->trigger;
}

// Needed because the broadphase passes a whole body as soon as one part may meet the other object;
// here the remaining parts are turned away. A shape without an entry is let through, as the
// objects have already passed the broadphase.
bool childShapesMayMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
    const auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
    if (ea == nullptr || eb == nullptr || ea->rules == nullptr) {
        return true;
    }
    return ea->rules->mayMeet(*ea, *eb);
}

FrictionCombine combineOf(const btCollisionObject* o) {
    return static_cast<FrictionCombine>(o->getUserIndex2());
}

// The mode with the larger enum value wins, so swapping a and b changes nothing. With frictions
// 0.4 and 0.6, Average gives 0.5, Multiply 0.24, Minimum 0.4 and Maximum 0.6.
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const btScalar fa = a->getFriction();
    const btScalar fb = b->getFriction();
    switch (std::max(combineOf(a), combineOf(b))) {
        case FrictionCombine::Minimum:
            return std::min(fa, fb);
        case FrictionCombine::Multiply:
            return fa * fb;
        case FrictionCombine::Maximum:
            return std::max(fa, fb);
        case FrictionCombine::Average:
            break;
    }
    return (fa + fb) * btScalar(0.5);
}

btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

// The packed id includes the generation, so a later handle that reuses an index does not match an
// old pair. PairIndex::of sorts the two, making (a, b) and (b, a) one key.
PairIndex::Pair PairRules::key(HandleId a, HandleId b) {
    return PairIndex::of(pack(a), pack(b));
}

void PairRules::setIgnored(HandleId a, HandleId b, bool ignored) {
    if (ignored) {
        ignored_.add(key(a, b));
    } else {
        ignored_.remove(key(a, b));
    }
}

bool PairRules::ignored(HandleId a, HandleId b) const {
    return ignored_.contains(key(a, b));
}

void PairRules::forget(HandleId collider) {
    // pairsOf returns a list of its own, so removing from ignored_ does not disturb the loop.
    for (const PairIndex::Pair& pair : ignored_.pairsOf(pack(collider))) {
        ignored_.remove(pair);
    }
}

bool PairRules::mayMeet(const ColliderEntry& a, const ColliderEntry& b) const {
    // The null check matters: two colliders without a body both hold nullptr and must not pass for
    // parts of one body.
    if (a.body != nullptr && a.body == b.body) {
        return false;
    }
    // A kinematic body is enough for a trigger pair but not for a solid one: a kinematic platform
    // sets off a static trigger, yet makes no contact with a static wall.
    const bool withBody =
        a.trigger || b.trigger ? (a.body != nullptr || b.body != nullptr) : (a.dynamic() || b.dynamic());
    return withBody && matrix_.collides(a.layer, b.layer) &&
           !ignored(a.collider->handleId(), b.collider->handleId());
}

bool PairRules::mayMeet(const btCollisionObject& a, const btCollisionObject& b) const {
    // Stops at the first pair that may meet; three parts against two cost at most six checks.
    return anyCollider(a, [&](const ColliderEntry& ca) {
        return anyCollider(b, [&](const ColliderEntry& cb) { return mayMeet(ca, cb); });
    });
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Asked again every step for every pair of boxes that overlap: two solids neither of which moves
    // by itself never meet, and that answer needs no look at their colliders.
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && !isTrigger(*a) &&
        !isTrigger(*b)) {
        return false;
    }
    return rules_.mayMeet(*a, *b);
}

// These hooks are Bullet globals, shared by every world in the process. Calling this again just
// stores the same functions.
void installBulletHooks() {
    gCompoundChildShapePairCallback = childShapesMayMeet;
    gCompoundCompoundChildShapePairCallback = childShapesMayMeet;
    gCalculateCombinedFrictionCallback = combinedFriction;
    gCalculateCombinedRestitutionCallback = combinedRestitution;
}

}  // namespace fl
