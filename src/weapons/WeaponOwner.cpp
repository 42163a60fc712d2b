/*
 * Finds the camera above a component in the scene hierarchy, and the player object it belongs to.
 */
#include "weapons/WeaponOwner.h"

#include "platform/render/Camera.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/CameraControl.h"

namespace fl {

// The walk starts at the parent, so a camera on the part's own object is ignored; the nearest one
// above wins, and null means none.
GameObject* weaponCamera(const Component& part) {
    for (Transform* t = part.transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().getComponent<Camera>() != nullptr) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* weaponOwner(const Component& part) {
    if (const CameraControl* control = CameraControl::main()) {
        if (GameObject* player = control->playerObj.get()) {
            return player;
        }
    }
    if (GameObject* tagged = part.world().findWithTag("Player")) {
        return tagged;
    }
    // Last resort is the topmost ancestor, which is the part's own object if it has no parent, so
    // the result is never null.
    Transform* root = &part.transform();
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return &root->gameObject();
}

}  // namespace fl
