/*
 * Reports a collider's life and changes to the PhysicsSystem and works out its place in the world.
 * Enabling and disabling look the system up; the setters store a value and go through
 * shapeChanged(), which does nothing while registered_ is false.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/world/GameObject.h"

namespace fl {

// Reads system_ itself, so a collider that never looked the system up does not ask the engine for
// it while dying.
Collider::~Collider() {
    if (system_ != nullptr) {
        system_->colliderGone(*this);
    }
}

// Only a found system is remembered; after a null the next call asks again.
PhysicsSystem* Collider::physics() const {
    if (system_ == nullptr) {
        system_ = engine().system<PhysicsSystem>();
    }
    return system_;
}

void Collider::onEnabled() {
    if (PhysicsSystem* p = physics()) {
        p->colliderEnabled(*this);
    }
}

void Collider::onDisabled() {
    if (PhysicsSystem* p = physics()) {
        p->colliderDisabled(*this);
    }
}

// system_ is used unchecked: registered_ may be true only while system_ is set.
void Collider::shapeChanged() {
    if (registered_) {
        system_->colliderChanged(*this);
    }
}

void Collider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::setTrigger(bool trigger) {
    if (trigger != isTrigger_) {
        isTrigger_ = trigger;
        shapeChanged();
    }
}

void Collider::setFriction(float friction, FrictionCombine combine) {
    // NaN or infinity keeps the old friction, though the combine mode is still taken; -0.5 becomes
    // 0.
    friction_ = std::isfinite(friction) ? std::max(0.0f, friction) : friction_;
    frictionCombine_ = combine;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : bounciness_;
    shapeChanged();
}

void Collider::setRollingFriction(float friction) {
    rollingFriction_ = std::isfinite(friction) ? std::max(0.0f, friction) : rollingFriction_;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &gameObject().transform(); t != nullptr; t = t->parent()) {
        // A disabled body is passed over and the climb goes on to the parents.
        if (Rigidbody* body = t->gameObject().getComponent<Rigidbody>(); body != nullptr && body->enabled()) {
            return body;
        }
    }
    return nullptr;
}

Vector3 Collider::worldCenter() const {
    return transform().transformPoint(center_);
}

ColliderShape Collider::worldShape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    shape.position = worldCenter();
    shape.rotation = transform().rotation();
    return shape;
}

bool Collider::containsPoint(const Vector3& world) const {
    // The validity test comes first, so a rejected shape is never measured.
    return hasValidShape() && shape_geometry::contains(worldShape(), world);
}

Bounds Collider::bounds() const {
    return shape_geometry::bounds(worldShape());
}

}  // namespace fl
