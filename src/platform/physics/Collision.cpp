/*
 * Answers for the other side of a touch by forwarding to its collider, which must be set first.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/world/GameObject.h"

namespace fl {

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return collider->transform();
}

const std::string& Collision::tag() const {
    return collider->gameObject().tag();
}

}  // namespace fl
