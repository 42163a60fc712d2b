/*
 * Holds a body's settings and turns calls on it into changes of its Bullet body. Settings are
 * cleaned and stored in fields first, then the physics system is told, so they can be set before
 * the body has an entry. Velocities, forces and sleep act on `entry_->rigid` directly, and forces
 * are dropped while there is no entry. `onEnabled` must clean the fields before it registers the
 * body, and the destructor reports the body gone. Position and rotation go through the object's
 * transform instead of Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Replaces NaN and both infinities. Callers clamp the result afterwards, because a clamp at 0
// alone would let positive infinity through.
float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

// Fields are bound by member pointer, so values written through them bypass the setters and their
// checks.
void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
        .field("sleepVelocity", &Rigidbody::sleepVelocity_)
        .field("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity_)
        .field("freezeRotationX", &Rigidbody::freezeRotationX_)
        .field("freezeRotationY", &Rigidbody::freezeRotationY_)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ_)
        .field("interpolation", &Rigidbody::interpolation_)
        .method("WakeUp", &Rigidbody::wakeUp)
        .method("Sleep", &Rigidbody::sleep);
}

// Uses the cached pointer rather than `physics()`, so destruction never starts a lookup; a body
// that never found the system has nothing to report.
Rigidbody::~Rigidbody() {
    if (system_ != nullptr) {
        system_->bodyGone(*this);
    }
}

// Looks the system up on first use and caches it. A null result is not kept, so a later call tries
// again.
PhysicsSystem* Rigidbody::physics() const {
    if (system_ == nullptr) {
        system_ = engine().system<PhysicsSystem>();
    }
    return system_;
}

void Rigidbody::onEnabled() {
    if (PhysicsSystem* p = physics()) {
        // Scene data may hold anything; the setters keep the fields sound.
        setMass(mass_);
        setDrag(drag_);
        setAngularDrag(angularDrag_);
        setMaxAngularVelocity(maxAngularVelocity_);
        setSleepThresholds(sleepVelocity_, sleepAngularVelocity_);
        // Comes last, so the body is registered with fields that have already been cleaned.
        p->bodyEnabled(*this);
    }
}

void Rigidbody::onDisabled() {
    if (PhysicsSystem* p = physics()) {
        p->bodyDisabled(*this);
    }
}

// Passes a stored setting on to the live body. Without an entry the field alone holds the value.
// An entry implies that `system_` is set, hence no second check.
void Rigidbody::changed() {
    if (entry_ != nullptr) {
        system_->bodyChanged(*this);
    }
}

// Zero, negative, NaN and infinite masses all become `kMinMass`. Bullet takes a mass of 0 to mean
// a body that does not move.
void Rigidbody::setMass(float mass) {
    if (!std::isfinite(mass) || mass < kMinMass) {
        engine().log().warning("\"" + gameObject().name() + "\" Rigidbody: mass " + std::to_string(mass) +
                               " is not above 0; kept at the smallest mass");
        mass = kMinMass;
    }
    mass_ = mass;
    changed();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(0.0f, finiteOr(drag, 0.0f));
    changed();
}

// Negative values clamp to 0, while non-finite ones take the default: -1 gives 0, NaN gives 0.05.
void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, finiteOr(drag, 0.05f));
    changed();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}

// A kinematic switch rebuilds the body, so setting the same value again does nothing.
void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic != isKinematic_) {
        isKinematic_ = kinematic;
        changed();
    }
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, finiteOr(radiansPerSecond, 7.0f));
}

// Each threshold is judged alone, and a negative or non-finite one falls back to its fixed
// default: (-1, 0.5) stores 0.8 and 0.5.
void Rigidbody::setSleepThresholds(float velocity, float angularVelocity) {
    const auto sound = [](float value, float old) {
        return std::isfinite(value) && value >= 0.0f ? value : old;
    };
    sleepVelocity_ = sound(velocity, 0.8f);
    sleepAngularVelocity_ = sound(angularVelocity, 1.0f);
    changed();
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
    freezeRotationX_ = x;
    freezeRotationY_ = y;
    freezeRotationZ_ = z;
    changed();
}

// Bullet's value counts while an entry exists, since the simulation changes it; the stored field
// answers otherwise.
Vector3 Rigidbody::velocity() const {
    return entry_ != nullptr ? fromBullet(entry_->rigid->getLinearVelocity()) : velocity_;
}

// A non-finite velocity is ignored whole, as a NaN would spread through Bullet's state. For a
// kinematic body the value is only stored.
void Rigidbody::setVelocity(const Vector3& velocity) {
    if (!finite(velocity)) {
        return;
    }
    velocity_ = velocity;
    if (entry_ != nullptr && !entry_->kinematic) {
        entry_->rigid->setLinearVelocity(toBullet(velocity));
        // A sleeping body is not moved by the step, so it must be woken for the new velocity to
        // show.
        entry_->rigid->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return entry_ != nullptr ? fromBullet(entry_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& radiansPerSecond) {
    if (!finite(radiansPerSecond)) {
        return;
    }
    angularVelocity_ = radiansPerSecond;
    if (entry_ != nullptr && !entry_->kinematic) {
        entry_->rigid->setAngularVelocity(toBullet(radiansPerSecond));
        entry_->rigid->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::movePosition(const Vector3& position) {
    transform().setPosition(position);
}

void Rigidbody::moveRotation(const Quaternion& rotation) {
    transform().setRotation(rotation.normalized());
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    if (entry_ == nullptr || entry_->kinematic || !finite(force)) {
        return;
    }
    btRigidBody& r = *entry_->rigid;
    const btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            r.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass later, so multiplying here cancels it: 2 on a mass of 4
            // applies a force of 8 and accelerates by 2.
            r.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            r.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves; setting the
            // velocity does not, so it is applied here.
            r.setLinearVelocity(r.getLinearVelocity() + f * r.getLinearFactor());
            break;
    }
    r.activate(true);
}

void Rigidbody::addRelativeForce(const Vector3& localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (entry_ == nullptr || entry_->kinematic || !finite(force) || !finite(position)) {
        return;
    }
    btRigidBody& r = *entry_->rigid;
    // Bullet expects the point relative to the centre of mass, in world axes; the offset gives the
    // push its turning effect.
    const btVector3 offset = toBullet(position) - r.getCenterOfMassPosition();
    const btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            r.applyForce(f, offset);
            break;
        case ForceMode::Acceleration:
            r.applyForce(f * mass_, offset);
            break;
        case ForceMode::Impulse:
            r.applyImpulse(f, offset);
            break;
        case ForceMode::VelocityChange:
            // The impulse is scaled by mass, so the linear velocity changes by `force` itself,
            // while the spin still depends on the body's inertia.
            r.applyImpulse(f * mass_, offset);
            break;
    }
    r.activate(true);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    if (entry_ == nullptr || entry_->kinematic || !finite(torque)) {
        return;
    }
    btRigidBody& r = *entry_->rigid;
    const btVector3 t = toBullet(torque);
    // Acceleration and VelocityChange ignore the mass: the body's inertia is put back in.
    const btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            r.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            r.applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            r.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Adds the spin directly without the inertia, and applies the angular factor by hand
            // so that frozen axes gain none.
            r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
            break;
    }
    r.activate(true);
}

void Rigidbody::addRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

// The push fades linearly from full strength at the centre to nothing at the radius: force 100,
// radius 5 and distance 2 give 60. Distance is measured to the centre of mass, not to the nearest
// surface.
void Rigidbody::addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(radius) || radius <= 0.0f) {
        engine().log().warning("\"" + gameObject().name() + "\" Rigidbody: explosion radius " +
                               std::to_string(radius) + " is not above 0; no push");
        return;
    }
    if (entry_ == nullptr || !std::isfinite(force) || !finite(position) || !std::isfinite(upwardsModifier)) {
        return;
    }
    const Vector3 centre = fromBullet(entry_->rigid->getCenterOfMassPosition());
    const float distance = Vector3::distance(centre, position);
    if (distance >= radius) {
        return;
    }
    // The modifier lowers the point the push seems to come from, which tilts it upwards; the
    // falloff still uses the real position.
    const Vector3 away = centre - (position - Vector3::up() * upwardsModifier);
    // A body right at that point has no direction to normalize, so it is pushed straight up.
    const Vector3 direction = away.sqrLength() > 1e-12f ? away.normalized() : Vector3::up();
    addForce(direction * (force * (1.0f - distance / radius)), mode);
}

bool Rigidbody::isSleeping() const {
    return entry_ != nullptr && entry_->rigid->getActivationState() == ISLAND_SLEEPING;
}

// Velocities are cleared first, so the body does not resume its old motion when woken.
void Rigidbody::sleep() {
    if (entry_ != nullptr && !entry_->kinematic) {
        entry_->rigid->setLinearVelocity(btVector3(0, 0, 0));
        entry_->rigid->setAngularVelocity(btVector3(0, 0, 0));
        entry_->rigid->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (entry_ != nullptr) {
        entry_->rigid->activate(true);
    }
}

}  // namespace fl
