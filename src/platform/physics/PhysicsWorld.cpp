/*
 * Keeps Bullet's world in agreement with the scene's colliders and bodies, and runs its steps. A
 * solid collider under a registered body becomes a part of that body's shape; a trigger, a mesh or
 * a collider without a body gets a Bullet object of its own. place() and unplace() make and undo
 * that choice, and the add, remove and rebuild calls are built on them. step() copies scene poses
 * in, lets Bullet move the bodies, writes the dynamic ones back and then updates the touch
 * tracker. Entries are held by unique_ptr because Bullet objects and the lists here keep raw
 * pointers to them.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeFactory.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// Per-step velocity factor max(0, 1 − drag × step) as Bullet's damping, which takes (1 − d)^step.
btScalar dampingFor(float drag, float seconds) {
    // Solving (1 − d)^seconds = keep for d gives 1 − keep^(1 / seconds). Drag 1 at a step of 0.02
    // s keeps 0.98 per step; 0.98^50 is about 0.364, so d is about 0.636. From drag 50 on, nothing
    // is kept at that step and the damping is the full 1.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    if (keep <= 0.0f) {
        return 1.0f;
    }
    return 1.0f - std::pow(keep, 1.0f / seconds);
}

// The comparison is exact on purpose: any difference at all has to reach Bullet.
bool samePose(const ColliderShape& a, const ColliderShape& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

// A change of size needs a new Bullet shape, while a change of pose only moves the object;
// syncColliders() chooses by this.
bool sameSize(const ColliderShape& a, const ColliderShape& b) {
    return a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height && a.axis == b.axis;
}

void setMaterial(btCollisionObject& object, const Collider& collider) {
    object.setFriction(collider.friction());
    object.setRestitution(collider.bounciness());
    // Bullet has no field for the combine mode, so it travels with the object in a spare user
    // index.
    object.setUserIndex2(static_cast<int>(collider.frictionCombine()));
    // Scene data is not checked on load; a negative (or not a number) resistance is none.
    const float rolling = std::max(0.0f, collider.rollingFriction());
    // The order of arguments matters here: std::max(0, NaN) returns its first argument, 0, while
    // the other way round NaN would come through.
    object.setRollingFriction(rolling);
    object.setSpinningFriction(rolling);
}

ObjectPose poseOf(const GameObject& object) {
    const Transform& t = object.transform();
    return {t.position(), t.rotation(), t.lossyScale()};
}

std::string describe(const Collider& collider) {
    return "\"" + collider.gameObject().name() + "\" " + collider.type().name();
}

// Bullet's pools of contact manifolds and pair algorithms are laid out (every page touched) when the world
// is made; a mission holds a few hundred pairs at most, and Bullet allocates past a full pool.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Log& log)
    : log_(log),
      config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<TriggerDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      queries_(*world_) {
    // The hooks and the pair filter are in place before the first object is added, so no pair is
    // formed without asking the rules.
    installBulletHooks();
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Resting static objects need no new bounds each step; the ones that move are updated by hand.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(gravity_);
}

// Bullet objects leave the world before the entries that own them are freed. The back links in the
// components are cleared as well, so a component that outlives this world holds no pointer into
// it. Those still registered have to be alive at this point.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [body, entry] : bodies_) {
        world_->removeRigidBody(entry->rigid.get());
        entry->body->entry_ = nullptr;
    }
    for (auto& [collider, entry] : colliders_) {
        if (entry->own) {
            world_->removeCollisionObject(entry->own.get());
        }
        entry->collider->registered_ = false;
    }
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
    gravity_ = toBullet(gravity);
    world_->setGravity(gravity_);
    // Bullet's own setGravity() passes over sleeping bodies and those flagged to ignore world
    // gravity, so each body is given its value again here.
    for (BodyEntry* body : bodyOrder_) {
        applySettings(*body);
    }
}

void PhysicsWorld::setMatrix(const LayerCollisionMatrix& matrix) {
    // Setting an equal matrix is free; otherwise each collider in the world has its pairs formed
    // anew.
    if (matrix == rules_.matrix()) {
        return;
    }
    rules_.setMatrix(matrix);
    for (ColliderEntry* entry : colliderOrder_) {
        refilter(*entry);
    }
}

// The rule is stored by handle id, so it can be set while neither collider is registered.
void PhysicsWorld::setIgnored(Collider& a, Collider& b, bool ignored) {
    if (rules_.ignored(a.handleId(), b.handleId()) == ignored) {
        return;
    }
    rules_.setIgnored(a.handleId(), b.handleId(), ignored);
    // One side is enough: taking `a` out drops its pair with `b`, and putting it back asks the
    // rules about that pair again. If `a` is not registered there is no pair to undo.
    if (ColliderEntry* entry = find(a)) {
        refilter(*entry);
    }
}

ColliderEntry* PhysicsWorld::find(const Collider& collider) {
    const auto it = colliders_.find(&collider);
    return it == colliders_.end() ? nullptr : it->second.get();
}

// Walks from the collider's own object up through its parents, and the nearest registered body
// wins. A body that is not registered is passed over, so its colliders belong to the next one
// above, or to none.
BodyEntry* PhysicsWorld::findBody(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        for (const Rigidbody* body : t->gameObject().getComponents<Rigidbody>()) {
            if (const auto it = bodies_.find(body); it != bodies_.end()) {
                return it->second.get();
            }
        }
    }
    return nullptr;
}

// Bullet objects are taken out and put back so the broadphase asks the rules about their pairs again.
void PhysicsWorld::refilter(ColliderEntry& entry) {
    if (!entry.inWorld) {
        return;
    }
    // The layer is copied before the object goes back in, because the pairs formed then are judged
    // by the entry.
    entry.layer = entry.object->layer();
    // A sleeping body would not notice that the collider it rests on no longer holds it, or now
    // does.
    wakeTouching(entry);
    if (entry.own) {
        world_->removeCollisionObject(entry.own.get());
        world_->addCollisionObject(entry.own.get());
    } else if (entry.body != nullptr) {
        world_->removeRigidBody(entry.body->rigid.get());
        world_->addRigidBody(entry.body->rigid.get());
        applySettings(*entry.body);
    }
}

void PhysicsWorld::wakeTouching(const ColliderEntry& entry) {
    for (BodyEntry* body : tracker_.bodiesTouching(entry)) {
        body->rigid->activate(true);
    }
    if (entry.body != nullptr) {
        entry.body->rigid->activate(true);
    }
}

// The entry is registered before place() is tried. A collider whose shape is refused stays
// registered but out of the world, and a later rebuildCollider() can place it after all.
void PhysicsWorld::addCollider(Collider& collider) {
    if (find(collider) != nullptr) {
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->serial = nextSerial_++;
    entry->collider = &collider;
    entry->handle = Handle<Collider>(&collider);
    entry->object = &collider.gameObject();
    entry->rules = &rules_;
    ColliderEntry& ref = *entry;
    colliderOrder_.add(ref);
    colliders_[&collider] = std::move(entry);
    collider.registered_ = true;
    place(ref);
}

// Keeps both directions in agreement: an entry is in the `members` of the body it points to and of
// no other. `members` holds all colliders of the body, `parts` only those that make up its shape.
void PhysicsWorld::attach(ColliderEntry& e, BodyEntry* body) {
    if (e.body == body) {
        return;
    }
    if (e.body != nullptr) {
        std::erase(e.body->members, &e);
    }
    e.body = body;
    if (body != nullptr) {
        body->members.push_back(&e);
    }
}

// Expects an entry that has nothing in Bullet, either new or just through unplace(). On each early
// return the entry is left out of the world and without a body.
void PhysicsWorld::place(ColliderEntry& e) {
    e.inWorld = false;
    attach(e, nullptr);
    if (const std::string error = e.collider->shapeError(); !error.empty()) {
        log_.warning(describe(*e.collider) + " left out of the physics world: " + error);
        return;
    }
    e.shape = e.collider->worldShape();
    e.objectPose = poseOf(*e.object);
    // Read after the pose: a transform's version only moves on once its pose has been read.
    e.poseVersion = e.object->transform().poseVersion();
    e.trigger = e.collider->isTrigger();
    e.layer = e.object->layer();
    BodyEntry* body = findBody(*e.collider);
    const bool mesh = e.shape.kind == ColliderShape::Kind::Mesh;
    if (mesh && body != nullptr && !body->kinematic) {
        log_.warning(describe(*e.collider) +
                     " left out of the physics world: a triangle mesh cannot move with a dynamic body");
        return;
    }
    attach(e, body);
    shape_factory::build(e);
    e.inWorld = true;
    // Triggers and meshes stay out of the body's shape even when they move with it.
    if (e.body != nullptr && !e.trigger && !mesh) {
        const btTransform bodyPose =
            toBullet(e.body->object->transform().position(), e.body->object->transform().rotation());
        // The part's pose as seen from the body. With no rotation, a body at (0, 1, 0) and a shape
        // centred at (0, 3, 0) give a local origin of (0, 2, 0).
        e.local = bodyPose.inverse() * shape_factory::worldPose(e.shape);
        e.body->parts.push_back(&e);
        rebuildCompound(*e.body);
    } else {
        addOwnObject(e);
    }
}

void PhysicsWorld::addOwnObject(ColliderEntry& e) {
    e.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *e.own;
    o.setCollisionShape(e.bulletShape.get());
    o.setWorldTransform(shape_factory::worldPose(e.shape));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    o.setUserPointer(&e);
    // The user index tells which type of entry the user pointer holds: bodies store a BodyEntry
    // there, these objects a ColliderEntry.
    o.setUserIndex(static_cast<int>(EntryKind::Collider));
    setMaterial(o, *e.collider);
    // An object that follows a body is kinematic because syncColliders() moves it from the scene;
    // one without a body counts as static.
    int flags =
        e.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // A trigger still gets its pairs and contacts, but Bullet does not push anything apart over
    // them.
    if (e.trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    o.setCollisionFlags(flags);
    // Static objects rest, so Bullet skips their pairs with sleeping bodies; ones that follow a body stay
    // awake.
    o.forceActivationState(e.body != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(&o);
}

// Undoes place() and can be called on an entry that never got into the world. The order matters:
// the object or the body's shape may use the entry's Bullet shape, so that is freed only once they
// have let go of it.
void PhysicsWorld::unplace(ColliderEntry& e) {
    if (e.own) {
        world_->removeCollisionObject(e.own.get());
        e.own.reset();
    } else if (e.inWorld && e.body != nullptr) {
        // The part leaves the list first, so that the body's shape is rebuilt from the others, or
        // as an empty one if this was the last.
        std::erase(e.body->parts, &e);
        rebuildCompound(*e.body);
    }
    e.inWorld = false;
    e.part = -1;
    attach(e, nullptr);
    e.bulletShape.reset();
    e.mesh.reset();
}

void PhysicsWorld::removeCollider(Collider& collider) {
    const auto it = colliders_.find(&collider);
    if (it == colliders_.end()) {
        return;
    }
    // The entry is taken over from the map and lives until the end of this call, as the tracker
    // still needs it after the collider is no longer registered.
    std::unique_ptr<ColliderEntry> entry = std::move(it->second);
    colliders_.erase(it);
    colliderOrder_.remove(*entry);
    collider.registered_ = false;
    // Has to come before unplace(), which clears the entry's link to its body; that body is woken
    // too.
    wakeTouching(*entry);
    unplace(*entry);
    // Comes last, when the collider is already out of the maps and out of Bullet.
    tracker_.removed(*entry);
}

// The entry itself stays, so the collider keeps its serial and its place in the registration
// order; only what Bullet holds is made again.
void PhysicsWorld::rebuildCollider(Collider& collider) {
    ColliderEntry* entry = find(collider);
    if (entry == nullptr) {
        return;
    }
    wakeTouching(*entry);
    unplace(*entry);
    place(*entry);
}

void PhysicsWorld::colliderGone(Collider& collider) {
    // Done even for a collider that is not registered, since a disabled one can still have ignored
    // pairs.
    rules_.forget(collider.handleId());
    const auto it = colliders_.find(&collider);
    if (it == colliders_.end()) {
        return;
    }
    std::unique_ptr<ColliderEntry> entry = std::move(it->second);
    colliders_.erase(it);
    colliderOrder_.remove(*entry);
    // The entry is about to be freed, so the tracker drops it here. Unlike removeCollider(),
    // nothing that touches it is woken.
    tracker_.forget(*entry);
    unplace(*entry);
}

// A body's parts sit in one compound shape; the body leaves the world while it changes.
// A body whose only part is a convex shape centred and turned as the body is needs no compound. (A mesh
// keeps its compound: its hits name triangles, not parts.)
bool PhysicsWorld::standsAlone(const BodyEntry& b) {
    if (b.parts.size() != 1) {
        return false;
    }
    const ColliderEntry& part = *b.parts.front();
    const btTransform& local = part.local;
    // The limit applies to the squared length, so an offset of up to 0.00001 still counts as
    // centred.
    if (part.shape.kind == ColliderShape::Kind::Mesh || local.getOrigin().length2() > 1e-10f) {
        return false;
    }
    const btMatrix3x3& basis = local.getBasis();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Each element of the rotation is compared with the identity matrix: 1 on the diagonal
            // and 0 elsewhere, give or take 0.000001.
            if (std::abs(basis[row][column] - (row == column ? 1.0f : 0.0f)) > 1e-6f) {
                return false;
            }
        }
    }
    return true;
}

void PhysicsWorld::rebuildCompound(BodyEntry& b) {
    // Bullet keeps pairs and contacts made for the old shape; leaving the world drops them before
    // the shape changes.
    world_->removeRigidBody(b.rigid.get());
    std::unique_ptr<btCollisionShape> shape;
    if (b.parts.empty()) {
        shape = std::make_unique<btEmptyShape>();
    } else if (standsAlone(b)) {
        // One solid part where the body is: Bullet moves the part's own shape, with no compound around it.
        b.parts.front()->part = 0;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            // A part's number is its index among the compound's children, so a child index from
            // Bullet leads back to the entry. Since parts can be erased from the middle of the
            // list, the numbers are given out afresh each time.
            b.parts[i]->part = static_cast<int>(i);
            compound->addChildShape(b.parts[i]->local, b.parts[i]->bulletShape.get());
        }
        shape = std::move(compound);
    }
    // The body is pointed at the new shape before the next line frees the old one. A null `shape`
    // means that the part stands alone and still owns what the body uses.
    b.rigid->setCollisionShape(shape ? shape.get() : b.parts.front()->bulletShape.get());
    b.shape = std::move(shape);
    // Comes after the new shape is set, because the inertia is worked out from it.
    applySettings(b);
    world_->addRigidBody(b.rigid.get());
    b.rigid->activate(true);
}

// Can be run again at any time: it derives the flags, mass, gravity, sleep limits and material
// from the component and the present parts. It needs the body's current shape to be set already.
void PhysicsWorld::applySettings(BodyEntry& b) {
    const Rigidbody& rb = *b.body;
    btRigidBody& r = *b.rigid;
    // Only these two flags are cleared and decided again; the others Bullet keeps on the object
    // stay.
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    // A body without parts has nothing to collide with, though it still moves.
    if (b.parts.empty()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    r.setCollisionFlags(flags);
    if (b.kinematic) {
        // Mass 0 means immovable to Bullet, so contacts and forces do not push a kinematic body.
        // It is also kept from falling asleep, as the scene may move it at any step.
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Without parts there is no shape to work the inertia out from, so the mass stands in on
        // each axis: mass 2 gives (2, 2, 2).
        btVector3 inertia(rb.mass_, rb.mass_, rb.mass_);
        if (!b.parts.empty()) {
            r.getCollisionShape()->calculateLocalInertia(rb.mass_, inertia);
        }
        r.setMassProps(rb.mass_, inertia);
        if (r.getActivationState() == DISABLE_DEACTIVATION) {
            r.forceActivationState(ACTIVE_TAG);
        }
    }
    // Bullet turns bodies by the inertia in world space, which has to be worked out again after
    // the mass changes.
    r.updateInertiaTensor();
    // The flag is needed besides the zero gravity below: without it Bullet would give the body
    // world gravity again when it is added or when the world's gravity is set.
    r.setFlags(rb.useGravity_ ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(rb.useGravity_ && !b.kinematic ? gravity_ : btVector3(0, 0, 0));
    r.setSleepingThresholds(rb.sleepVelocity_, rb.sleepAngularVelocity_);
    // A factor of 0 takes away all turning about that world axis, whether from contacts or
    // torques.
    r.setAngularFactor(btVector3(rb.freezeRotationX_ ? 0.0f : 1.0f, rb.freezeRotationY_ ? 0.0f : 1.0f,
                                 rb.freezeRotationZ_ ? 0.0f : 1.0f));
    // One Bullet object carries one set of material values, so with several parts the first in the
    // list provides them.
    if (!b.parts.empty()) {
        setMaterial(r, *b.parts.front()->collider);
    }
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (bodies_.contains(&rb)) {
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.serial = nextSerial_++;
    b.body = &rb;
    b.object = &rb.gameObject();
    b.kinematic = rb.isKinematic_;
    // The body starts with an empty shape, and its colliders are added as parts at the end of this
    // method.
    b.shape = std::make_unique<btEmptyShape>();
    // No motion state is given: poses are carried over by syncBodies() and writeBodies() instead.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.shape.get(), btVector3(1, 1, 1));
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(static_cast<int>(EntryKind::Body));
    const btTransform pose = toBullet(b.object->transform().position(), b.object->transform().rotation());
    b.rigid->setWorldTransform(pose);
    b.rigid->setInterpolationWorldTransform(pose);
    // Remembers the pose Bullet now has, so that the first syncBodies() does not take it for a
    // move by hand.
    b.writtenPosition = b.object->transform().position();
    b.writtenRotation = b.object->transform().rotation();
    b.poseVersion = b.object->transform().poseVersion();
    if (!b.kinematic) {
        b.rigid->setLinearVelocity(toBullet(rb.velocity_));
        b.rigid->setAngularVelocity(toBullet(rb.angularVelocity_));
    }
    // Registered before the colliders are looked at, because findBody() only knows bodies in this
    // map.
    bodies_[&rb] = std::move(entry);
    bodyOrder_.add(b);
    rb.entry_ = &b;
    world_->addRigidBody(b.rigid.get());
    applySettings(b);
    // Colliders already in the world that now move with this body.
    for (Collider* c : b.object->getComponentsInChildren<Collider>(true)) {
        ColliderEntry* e = find(*c);
        // Colliders that have a nearer registered body of their own are left with it. One that
        // belonged to a body further up moves over to this one.
        if (e != nullptr && findBody(*c) == &b) {
            unplace(*e);
            place(*e);
        }
    }
}

// The reference is dead after the last line, which frees the entry. The colliders have to be
// detached first, as they would keep pointing to it.
void PhysicsWorld::eraseBody(BodyEntry& b) {
    world_->removeRigidBody(b.rigid.get());
    b.body->entry_ = nullptr;
    bodyOrder_.remove(b);
    bodies_.erase(b.body);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    const auto it = bodies_.find(&rb);
    if (it == bodies_.end()) {
        return;
    }
    BodyEntry& b = *it->second;
    // Its motion ends with it; it comes back at rest.
    rb.velocity_ = {};
    rb.angularVelocity_ = {};
    // In the order they were registered, as they come back.
    std::vector<ColliderEntry*> moving = b.members;
    std::ranges::sort(moving, {}, &ColliderEntry::serial);
    for (ColliderEntry* e : moving) {
        wakeTouching(*e);
        unplace(*e);
    }
    // The body has to be gone between the two loops: place() then finds the next registered body
    // above, or none, and chooses anew between a part and an own object.
    eraseBody(b);
    for (ColliderEntry* e : moving) {
        place(*e);
    }
}

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    const auto it = bodies_.find(&rb);
    if (it == bodies_.end()) {
        return;
    }
    // The kind of body decides what its colliders may be, for example a mesh is refused on a
    // dynamic one, so a switch takes the full way. Since removeBody() clears the velocities, the
    // body starts at rest after it.
    if (it->second->kinematic != rb.isKinematic_) {
        removeBody(rb);
        addBody(rb);
        return;
    }
    applySettings(*it->second);
    it->second->rigid->activate(true);
}

void PhysicsWorld::bodyGone(Rigidbody& rb) {
    const auto it = bodies_.find(&rb);
    if (it == bodies_.end()) {
        return;
    }
    BodyEntry& b = *it->second;
    // Its parts leave the world with it; nothing of the scene is touched, it may be half gone.
    for (ColliderEntry* e : b.members) {
        // Solid parts were in the world only through this body. Marking them as out keeps a later
        // unplace() from reaching for it; entries with an own object keep that object.
        if (!e->own) {
            e->inWorld = false;
            e->part = -1;
        }
        e->body = nullptr;
    }
    b.members.clear();
    eraseBody(b);
}

// The objects stay in the world and only the pairs go. The dispatcher is passed along so that
// Bullet also frees the collision data held by each pair.
void PhysicsWorld::dropPairs() {
    btOverlappingPairCache& pairs = *broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& all = pairs.getOverlappingPairArray();
    // From the back: the cache fills a hole with its last pair.
    while (all.size() > 0) {
        const btBroadphasePair& last = all[all.size() - 1];
        pairs.removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher_.get());
    }
    tracker_.clear();
}

// The order is fixed: scene changes go in before Bullet moves, and poses come out before the
// tracker runs, so that touches are reported with the new positions in place.
void PhysicsWorld::step(float seconds, std::uint64_t layerEpoch) {
    syncColliders(layerEpoch != layerEpoch_);
    layerEpoch_ = layerEpoch;
    syncBodies(seconds);
    // With 0 substeps Bullet makes a single step of exactly this length, with no time saved up
    // between calls and no interpolated poses.
    stepTime_.time([&] { world_->stepSimulation(seconds, 0, seconds); });
    writeBodies();
    tracker_.update(*dispatcher_);
}

// Only colliders whose transform changed since the last look are read; resting ones cost a comparison
// of two counters. Setters rebuild a collider at once, so its shape needs no look here.
void PhysicsWorld::syncColliders(bool layersMayHaveChanged) {
    std::vector<ColliderEntry*> rebuild;
    for (ColliderEntry* e : colliderOrder_) {
        if (!e->inWorld) {
            continue;
        }
        if (layersMayHaveChanged && e->layer != e->object->layer()) {
            refilter(*e);
        }
        // A body's parts move with the body.
        if (!e->own) {
            continue;
        }
        const Transform& t = e->object->transform();
        if (t.poseVersion() == e->poseVersion) {
            continue;
        }
        const ObjectPose pose = poseOf(*e->object);
        e->poseVersion = t.poseVersion();
        // A transform's version can move on without a new pose, for example when it is set to the
        // value it had.
        if (pose == e->objectPose) {
            continue;
        }
        e->objectPose = pose;
        const ColliderShape now = e->collider->worldShape();
        // Bullet shapes are built for one size and scale, so these changes need a rebuild; they
        // are collected and done after the walk.
        if (!sameSize(now, e->shape) || t.lossyScale() != e->scale) {
            rebuild.push_back(e);
        } else if (!samePose(now, e->shape)) {
            e->shape = now;
            e->own->setWorldTransform(shape_factory::worldPose(now));
            // The bounds are refreshed by hand because the constructor turned off the update of
            // all bounds in each step.
            world_->updateSingleAabb(e->own.get());
        }
    }
    for (ColliderEntry* e : rebuild) {
        rebuildCollider(*e->collider);
    }
}

// A body whose transform has not changed keeps the pose Bullet has; a kinematic one set to the same pose
// again would move no differently.
void PhysicsWorld::syncBodies(float seconds) {
    for (BodyEntry* b : bodyOrder_) {
        btRigidBody& r = *b->rigid;
        const Transform& t = b->object->transform();
        if (t.poseVersion() != b->poseVersion) {
            const Vector3 position = t.position();
            const Quaternion rotation = t.rotation();
            b->poseVersion = t.poseVersion();
            if (b->kinematic) {
                // Walking soldiers mostly move without turning: the basis is rebuilt only on a turn.
                btTransform pose = r.getWorldTransform();
                // Only the current pose is set, while Bullet's interpolation pose stays at the
                // previous one. Bullet takes the velocity of a kinematic body from the difference:
                // 0.1 moved in a step of 0.02 s makes 5 per second.
                pose.setOrigin(toBullet(position));
                if (rotation != b->kinematicRotation) {
                    pose.setRotation(toBullet(rotation));
                    b->kinematicRotation = rotation;
                }
                r.setWorldTransform(pose);
            } else if (position != b->writtenPosition || rotation != b->writtenRotation) {
                // Moved by hand: the body goes there.
                r.setWorldTransform(toBullet(position, rotation));
                r.setInterpolationWorldTransform(r.getWorldTransform());
                b->writtenPosition = position;
                b->writtenRotation = rotation;
                r.activate(true);
            }
        }
        if (b->kinematic) {
            b->damping = kDampingUnset;  // nothing drags a kinematic body; set again should it fall free
            continue;
        }
        // The step length is part of the key because the damping depends on it. While none of the
        // three changes, the powers in dampingFor() are not worked out again.
        const Vector3 damping{b->body->drag_, b->body->angularDrag_, seconds};
        if (damping != b->damping) {
            b->damping = damping;
            r.setDamping(dampingFor(damping.x, seconds), dampingFor(damping.y, seconds));
        }
        // Read now because the solver changes the velocity as soon as the body meets something.
        b->velocityBeforeStep = fromBullet(r.getLinearVelocity());
    }
}

void PhysicsWorld::writeBodies() {
    for (BodyEntry* b : bodyOrder_) {
        btRigidBody& r = *b->rigid;
        if (b->kinematic) {
            // A kinematic body's velocity is known only after the step, when Bullet has derived it
            // from the move.
            b->velocityBeforeStep = fromBullet(r.getLinearVelocity());
        } else if (r.isActive()) {
            const btVector3 spin = r.getAngularVelocity();
            const float limit = b->body->maxAngularVelocity_;
            if (spin.length() > limit) {
                // Keeps the axis and shortens the spin to the limit: a spin of 10 with limit 7 is
                // scaled by 0.7. The next step starts from this value.
                r.setAngularVelocity(spin * (limit / spin.length()));
            }
            Transform& t = b->object->transform();
            t.setPosition(fromBullet(r.getWorldTransform().getOrigin()));
            t.setRotation(fromBullet(r.getWorldTransform().getRotation()));
            // Read back from the transform instead of taken from Bullet, as the way through parent
            // transforms can round. syncBodies() compares with exactly these values, so that only
            // a move by hand differs.
            b->writtenPosition = t.position();
            b->writtenRotation = t.rotation();
            // Taken after the writes and reads above, so that the body's own motion does not look
            // like a change in the next step.
            b->poseVersion = t.poseVersion();
        }
    }
}

}  // namespace fl
