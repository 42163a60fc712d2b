#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace fl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;            // on the other collider's surface
    Vector3 normal;           // out of the other collider, towards this one
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A touch between two solid colliders, as one side sees it: everything is about the other side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body it moves with, if any
    Collider* thisCollider = nullptr;  // this side's collider
    // The other side's velocity less this side's, both as they were before the step that found the touch.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on the exit call

    GameObject& gameObject() const;
    Transform& transform() const;
    const std::string& tag() const;
};

}  // namespace fl
