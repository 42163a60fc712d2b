/*
 * Turns the overlaps and contact points of a physics step into Enter, Stay and Exit calls on
 * components. touches_ keeps one Touch per pair of colliders from update to update: gather()
 * refreshes it, update() compares what was seen with what was known and builds events, and
 * deliver() calls the hooks of both sides. removed() and forget() drop the touches of one
 * collider, with and without Exit calls. keys_ finds the same pairs by collider serial, so the two
 * containers must change together.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// Calls `hook` on every enabled component of the object, unless it is inactive or waiting to be destroyed.
// A hook may add components or destroy the object; both are taken into account.
template <class Hook>
void callComponents(GameObject& object, Hook&& hook) {
    // The count is taken before the first hook, so components added by a hook are not called in
    // this round; the second test stops the loop if the list has shrunk.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (c.isActiveAndEnabled()) {
            hook(c);
        }
    }
}

// The collider's own object hears it, and the object of its body when that is another one.
template <class Hook>
void callSide(Collider& collider, Rigidbody* body, Hook&& hook) {
    callComponents(collider.gameObject(), hook);
    if (body != nullptr && &body->gameObject() != &collider.gameObject()) {
        callComponents(body->gameObject(), hook);
    }
}

bool listens(const GameObject& object) {
    for (const auto& c : object.components()) {
        if ((c->type().hooks() & kHookContacts) != 0) {
            return true;
        }
    }
    return false;
}

// Whether a component on the collider's object, or on its body's, has a trigger or collision hook.
bool heard(const ColliderEntry& e) {
    return listens(*e.object) ||
           (e.body != nullptr && e.body->object != e.object && listens(*e.body->object));
}

// A collider without a body counts as standing still.
Vector3 velocityBefore(const ColliderEntry& e) {
    return e.body != nullptr ? e.body->velocityBeforeStep : Vector3{};
}

}  // namespace

ContactTracker::Key ContactTracker::keyOf(const ColliderEntry& a, const ColliderEntry& b) {
    return PairIndex::of(a.serial, b.serial);
}

// The key is removed from keys_ first because touch->first dies with the map node. Returns the
// next touch, so a loop can erase as it goes.
std::map<ContactTracker::Key, ContactTracker::Touch>::iterator ContactTracker::erase(
    std::map<Key, Touch>::iterator touch) {
    keys_.remove(touch->first);
    return touches_.erase(touch);
}

// Finds or creates the pair's touch. The first sighting in an update resets it; further contact
// points of the same pair return early and add to the contacts already gathered.
ContactTracker::Touch& ContactTracker::touchOf(ColliderEntry& e0, ColliderEntry& e1, bool trigger) {
    const Key key = keyOf(e0, e1);
    Touch& t = touches_[key];
    if (t.seen == updates_) {
        return t;
    }
    if (t.a == nullptr) {
        keys_.add(key);
    }
    // The pair changed between trigger and solid. The Exit must be built before the fields below
    // are overwritten, so that it goes out as the old kind; clearing entered then makes update()
    // send an Enter of the new kind.
    if (t.a != nullptr && t.trigger != trigger && t.entered) {
        exits_.push_back(eventOf(Phase::Exit, key, t));
        t.entered = false;
    }
    // The lower serial is always side a, whichever order the pair is reported in: for serials 7
    // and 3, a is the collider with 3.
    const bool firstIs0 = e0.serial < e1.serial;
    t.a = firstIs0 ? &e0 : &e1;
    t.b = firstIs0 ? &e1 : &e0;
    t.trigger = trigger;
    t.seen = updates_;
    t.contacts.clear();
    t.relativeVelocity = velocityBefore(*t.b) - velocityBefore(*t.a);
    return t;
}

// Bullet keeps the manifolds of a pair at rest as they were and does not test the pair again, so they
// are not read either.
void ContactTracker::gather(TriggerDispatcher& dispatcher) {
    for (const TriggerDispatcher::Overlap& o : dispatcher.triggerOverlaps()) {
        touchOf(*o.a, *o.b, true);
    }
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // One active body is enough for the manifold to be read.
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) {
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderEntry* e0 = entryOf(*m->getBody0(), pt.m_index0);
            ColliderEntry* e1 = entryOf(*m->getBody1(), pt.m_index1);
            if (e0 == nullptr || e1 == nullptr || e0 == e1) {
                continue;
            }
            const bool trigger = e0->trigger || e1->trigger;
            // A trigger pair counts only from distance 0 down, a solid pair up to kContactOffset.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) {
                continue;
            }
            Touch& t = touchOf(*e0, *e1, trigger);
            if (!trigger) {
                // Bullet's body order need not match sides a and b. Swapping the points and
                // turning the normal round keeps it pointing from b towards a: with e1 as a, a
                // normal of (0, 1, 0) is stored as (0, -1, 0).
                const bool firstIs0 = t.a == e0;
                const Vector3 on0 = fromBullet(pt.getPositionWorldOnA());
                const Vector3 on1 = fromBullet(pt.getPositionWorldOnB());
                const Vector3 normal = fromBullet(pt.m_normalWorldOnB);  // from body 1 towards body 0
                t.contacts.push_back(firstIs0 ? RawContact{on0, on1, normal, pt.getDistance()}
                                              : RawContact{on1, on0, -normal, pt.getDistance()});
            }
        }
    }
}

bool ContactTracker::resting(const Touch& touch) {
    const btCollisionObject* a = touch.a->bulletObject();
    const btCollisionObject* b = touch.b->bulletObject();
    return a != nullptr && b != nullptr && !a->isActive() && !b->isActive();
}

// Copies what the hooks need and refers to objects by handle, since an earlier hook may have
// destroyed them by the time this event goes out.
ContactTracker::Event ContactTracker::eventOf(Phase phase, const Key& key, const Touch& touch) {
    Event e;
    e.phase = phase;
    e.key = key;
    e.trigger = touch.trigger;
    e.a = Handle<Collider>(touch.a->collider);
    e.b = Handle<Collider>(touch.b->collider);
    e.bodyA = Handle<Rigidbody>(touch.a->body != nullptr ? touch.a->body->body : nullptr);
    e.bodyB = Handle<Rigidbody>(touch.b->body != nullptr ? touch.b->body->body : nullptr);
    if (phase != Phase::Exit) {
        e.contacts = touch.contacts;
    }
    e.relativeVelocity = touch.relativeVelocity;
    return e;
}

// Events are all built before the first hook runs, because a hook can take colliders out of the
// world and so change touches_ during the walk. Exits go out first, then Enters, then Stays.
void ContactTracker::update(TriggerDispatcher& dispatcher) {
    ++updates_;
    exits_.clear();
    gather(dispatcher);
    // Begins with the Exits touchOf() made for pairs that changed kind.
    std::vector<Event> exits = std::move(exits_);
    std::vector<Event> rest;
    for (auto it = touches_.begin(); it != touches_.end();) {
        const Touch& t = it->second;
        // gather() skips pairs at rest, so being unseen does not end their touch; they stay, with
        // the contacts last gathered.
        if (t.seen != updates_ && !resting(t)) {
            if (t.entered) {
                exits.push_back(eventOf(Phase::Exit, it->first, t));
            }
            it = erase(it);
            continue;
        }
        // A touch going on is spelled out only for an object that hears it.
        if (!t.entered || heard(*t.a) || heard(*t.b)) {
            // An Enter is built even when nobody hears it, because deliver() sets entered on its
            // way; without that the touch would count as new at every update.
            rest.push_back(eventOf(t.entered ? Phase::Stay : Phase::Enter, it->first, t));
        }
        ++it;
    }
    for (const Event& e : exits) {
        deliver(e);
    }
    for (const Event& e : rest) {
        if (e.phase == Phase::Enter) {
            deliver(e);
        }
    }
    for (const Event& e : rest) {
        if (e.phase == Phase::Stay) {
            deliver(e);
        }
    }
}

// The touches are erased before any hook runs, so an Exit hook finds the pair already gone. A
// touch whose Enter has not been delivered leaves without an Exit.
void ContactTracker::removed(const ColliderEntry& entry) {
    std::vector<Event> exits;
    for (const Key& key : keys_.pairsOf(entry.serial)) {
        const auto it = touches_.find(key);
        if (it->second.entered) {
            exits.push_back(eventOf(Phase::Exit, it->first, it->second));
        }
        erase(it);
    }
    for (const Event& e : exits) {
        deliver(e);
    }
}

// Like removed(), but no hook is told.
void ContactTracker::forget(const ColliderEntry& entry) {
    for (const Key& key : keys_.pairsOf(entry.serial)) {
        erase(touches_.find(key));
    }
}

// Trigger touches count too. A body appears once for each of its colliders that touches the entry,
// so the list may hold it twice.
std::vector<BodyEntry*> ContactTracker::bodiesTouching(const ColliderEntry& entry) const {
    std::vector<BodyEntry*> out;
    for (const Key& key : keys_.pairsOf(entry.serial)) {
        const Touch& t = touches_.at(key);
        const ColliderEntry* other = t.a == &entry ? t.b : t.a;
        if (other->body != nullptr) {
            out.push_back(other->body);
        }
    }
    return out;
}

bool ContactTracker::touching(const ColliderEntry& a, const ColliderEntry& b) const {
    return touches_.contains(keyOf(a, b));
}

void ContactTracker::deliver(const Event& e) {
    if (e.phase != Phase::Exit) {
        const auto it = touches_.find(e.key);
        if (it == touches_.end()) {
            return;  // taken out of the world by an earlier call of this step
        }
        if (e.phase == Phase::Enter) {
            // Set before the hooks run: if one of them removes a collider, removed() then sends
            // the Exit that matches this Enter.
            it->second.entered = true;
        }
    }
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // With either collider destroyed, neither side is called, not even for an Exit.
    if (a == nullptr || b == nullptr) {
        return;
    }
    if (e.trigger) {
        auto call = [&](Collider& other) {
            return [&e, &other](Component& c) {
                switch (e.phase) {
                    case Phase::Enter:
                        c.onTriggerEnter(other);
                        break;
                    case Phase::Stay:
                        c.onTriggerStay(other);
                        break;
                    case Phase::Exit:
                        c.onTriggerExit(other);
                        break;
                }
            };
        };
        callSide(*a, e.bodyA.get(), call(*b));
        callSide(*b, e.bodyB.get(), call(*a));
        return;
    }
    auto collisionFor = [&e](Collider& self, Collider& other, Rigidbody* otherBody, bool selfIsA) {
        Collision c;
        c.collider = &other;
        c.rigidbody = otherBody;
        c.thisCollider = &self;
        // The stored velocity is b's less a's. With a still and b falling at (0, -5, 0), a is
        // given (0, -5, 0) and b is given (0, 5, 0).
        c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
        c.contacts.reserve(e.contacts.size());
        for (const RawContact& raw : e.contacts) {
            // Each side gets the point on the other's surface; the stored normal already points
            // towards a, so only b's copy is reversed.
            c.contacts.push_back({selfIsA ? raw.onB : raw.onA, selfIsA ? raw.normal : -raw.normal,
                                  raw.distance, &self, &other});
        }
        return c;
    };
    auto call = [&e](const Collision& collision) {
        return [&e, &collision](Component& c) {
            switch (e.phase) {
                case Phase::Enter:
                    c.onCollisionEnter(collision);
                    break;
                case Phase::Stay:
                    c.onCollisionStay(collision);
                    break;
                case Phase::Exit:
                    c.onCollisionExit(collision);
                    break;
            }
        };
    };
    const Collision forA = collisionFor(*a, *b, e.bodyB.get(), true);
    callSide(*a, e.bodyA.get(), call(forA));
    const Collision forB = collisionFor(*b, *a, e.bodyA.get(), false);
    callSide(*b, e.bodyB.get(), call(forB));
}

}  // namespace fl
