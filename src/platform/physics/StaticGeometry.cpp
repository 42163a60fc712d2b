/*
 * Gathers the triangles of colliders that the simulation does not move into one shared soup. Each
 * object is filtered by its flags first, then each of its colliders, and those left append their
 * own triangles.
 */
#include "platform/physics/StaticGeometry.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// Active by the objects' own flags alone, so dormant objects of a scene being loaded count.
bool activeByOwnFlags(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        // One failing ancestor rules out everything below it, even an object whose own flags are
        // good.
        if (!o.activeSelf() || o.isTemplate() || o.isPendingDestroy()) {
            return false;
        }
    }
    return true;
}

bool isStatic(const Collider& collider) {
    const Rigidbody* body = collider.attachedRigidbody();
    return body == nullptr || body->isKinematic();
}

}  // namespace

TriangleSoup collectStaticGeometry(const World& world) {
    TriangleSoup soup;
    for (const auto& object : world.objects()) {
        if (!activeByOwnFlags(*object)) {
            continue;
        }
        for (const Collider* collider : object->getComponents<Collider>()) {
            // The shape is checked before appendTriangles, so a collider with unusable sizes adds
            // nothing.
            if (collider->enabled() && !collider->isTrigger() && collider->hasValidShape() &&
                isStatic(*collider)) {
                collider->appendTriangles(soup);
            }
        }
    }
    return soup;
}

}  // namespace fl
