/*
 * Heals the player that was current when the pack started, then destroys the pack's own object, on
 * pickup or when the timer set at start runs out.
 */
#include "mission/HealthPickup.h"

#include "core/PlayerFrame.h"
#include "mission/PickupSupport.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void HealthPickup::describe(TypeBuilder<HealthPickup>& t) {
    t.field("removeOnUse", &HealthPickup::removeOnUse)
        .field("pickupSound", &HealthPickup::pickupSound)
        .field("fullSound", &HealthPickup::fullSound)
        .field("healthPickupReticle", &HealthPickup::healthPickupReticle)
        .field("healthToAdd", &HealthPickup::healthToAdd)
        .field("removeTime", &HealthPickup::removeTime)
        .method("PickUpItem", &HealthPickup::PickUpItem)
        .method("FreePooledObjects", &HealthPickup::FreePooledObjects)
        .method("DestroyHealth", &HealthPickup::DestroyHealth);
}

void HealthPickup::onStarted() {
    // The player is looked up once here, and PickUpItem uses this handle without searching again.
    player = Handle<GameObject>(pickupPlayer());
    invoke("DestroyHealth", kPickupLifetime);
}

void HealthPickup::PickUpItem() {
    GameObject* body = player.get();
    // Set before the heal, the flag lets one pack heal once even if it is touched again. With no
    // player the call returns with the flag still false and the pack stays until its timer.
    if (collected_ || body == nullptr) {
        return;
    }
    collected_ = true;
    askPlayer(body, [this](PlayerFramePart& part) { part.heal(healthToAdd); });
    showCollected("Health +" + numberText(healthToAdd));
    playPickupSound(*this, pickupSound);
    if (removeOnUse) {
        FreePooledObjects();
    }
    world().destroy(gameObject());
}

// Nothing sticks to a pickup yet (no bullet decals, no arrows), so there is nothing to hand back.
void HealthPickup::FreePooledObjects() {}

void HealthPickup::DestroyHealth() {
    FreePooledObjects();
    world().destroy(gameObject());
}

}  // namespace fl
