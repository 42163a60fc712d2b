/*
 * Climbs the parent chain or asks the player slot to tell a weapon part which camera and which
 * player it belongs to. Both lookups run afresh on each call and keep no state.
 */
#include "weapons/WeaponOwner.h"

#include "core/PlayerSlot.h"
#include "platform/render/Camera.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

GameObject* weaponCamera(const Component& part) {
    // Starts at the parent, so a Camera on the part's own object does not count.
    for (Transform* t = part.transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().getComponent<Camera>() != nullptr) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

GameObject* weaponOwner(const Component& part) {
    if (const PlayerSlot* slot = PlayerSlot::get()) {
        if (GameObject* player = slot->playerObject()) {
            return player;
        }
    }
    if (GameObject* tagged = part.world().findWithTag("Player")) {
        return tagged;
    }
    // This last resort cannot come up empty: a part without a parent is its own root.
    Transform* root = &part.transform();
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return &root->gameObject();
}

}  // namespace fl
