/*
 * Both accessors forward to the struck collider, so the hit must have one set.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/world/GameObject.h"

namespace fl {

GameObject& RaycastHit::gameObject() const {
    return collider->gameObject();
}

Transform& RaycastHit::transform() const {
    return collider->transform();
}

}  // namespace fl
