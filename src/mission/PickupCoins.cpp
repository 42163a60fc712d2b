/*
 * Pays a coin pack into the saved cash once, or removes the pack when its lifetime ends. Start-up
 * schedules the expiry, so collecting and expiring compete for the same object. The cash is saved
 * with or without a wave manager, while the pickup count and the text need one.
 */
#include "mission/PickupCoins.h"

#include "core/GameConfiguration.h"
#include "mission/MyNPCWaveManager.h"
#include "mission/PickupSupport.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void PickupCoins::describe(TypeBuilder<PickupCoins>& t) {
    t.field("removeOnUse", &PickupCoins::removeOnUse)
        .field("pickupSound", &PickupCoins::pickupSound)
        .field("fullSound", &PickupCoins::fullSound)
        .field("CoinsPickupReticle", &PickupCoins::CoinsPickupReticle)
        .field("CoinstoAdd", &PickupCoins::CoinstoAdd)
        .method("PickUpItem", &PickupCoins::PickUpItem)
        .method("FreePooledObjects", &PickupCoins::FreePooledObjects)
        .method("DestroyCoin", &PickupCoins::DestroyCoin);
}

void PickupCoins::onStarted() {
    player = Handle<GameObject>(pickupPlayer());
    invoke("DestroyCoin", kPickupLifetime);
}

void PickupCoins::PickUpItem() {
    // A second touch before the object is gone must not pay again.
    if (collected_) {
        return;
    }
    collected_ = true;
    // With the default of 50, a balance of 200 becomes 250.
    GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + CoinstoAdd);
    if (MyNPCWaveManager* manager = MyNPCWaveManager::instance()) {
        manager->coinPickedUp();
        showCollected("Coin Added+1");
    }
    world().destroy(gameObject());
    playPickupSound(*this, pickupSound);
    if (removeOnUse) {
        FreePooledObjects();
    }
}

// Nothing sticks to a pickup yet (no bullet decals, no arrows), so there is nothing to hand back.
void PickupCoins::FreePooledObjects() {}

void PickupCoins::DestroyCoin() {
    FreePooledObjects();
    world().destroy(gameObject());
}

}  // namespace fl
