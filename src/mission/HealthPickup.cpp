/*
 * Gives a dropped health pack its behaviour: starting it looks up the player and arms a timer, and
 * PickUpItem heals and removes the pack. Pickup and timeout both end by destroying the game
 * object, so whichever comes first ends the pack.
 */
#include "mission/HealthPickup.h"

#include "mission/PickupSupport.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSPlayer.h"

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
    FPSPlayerComponent = Handle<FPSPlayer>(pickupPlayer());
    invoke("DestroyHealth", kPickupLifetime);
}

void HealthPickup::PickUpItem() {
    FPSPlayer* player = FPSPlayerComponent.get();
    if (collected_ || player == nullptr) {
        return;
    }
    // Set before the healing, so a second PickUpItem call returns at the check above and the
    // player is healed once. With no player found the flag stays false and the pack waits for its
    // timer.
    collected_ = true;
    player->HealPlayer(healthToAdd);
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
