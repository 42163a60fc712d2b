/*
 * Refills whichever weapon is current at the moment of pickup, then destroys its own object. The
 * inventory is looked up once at start, but the weapon only inside PickUpItem, so a change of
 * weapon before the touch counts. A pack nobody takes is removed by DestroyBullet, which onStarted
 * schedules.
 */
#include "mission/BulletsAllpickup.h"

#include "mission/PickupSupport.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

void BulletsAllpickup::describe(TypeBuilder<BulletsAllpickup>& t) {
    t.field("removeOnUse", &BulletsAllpickup::removeOnUse)
        .field("pickupSound", &BulletsAllpickup::pickupSound)
        .field("fullSound", &BulletsAllpickup::fullSound)
        .field("ammoPickupReticle", &BulletsAllpickup::ammoPickupReticle)
        .field("ammoToAdd", &BulletsAllpickup::ammoToAdd)
        .field("weaponNumber", &BulletsAllpickup::weaponNumber)
        .field("objectPoolIndex", &BulletsAllpickup::objectPoolIndex)
        .method("PickUpItem", &BulletsAllpickup::PickUpItem)
        .method("FreePooledObjects", &BulletsAllpickup::FreePooledObjects)
        .method("DestroyBullet", &BulletsAllpickup::DestroyBullet);
}

void BulletsAllpickup::onStarted() {
    PlayerWeapons* inventory = pickupInventory();
    PlayerWeaponsComponent = Handle<PlayerWeapons>(inventory);
    weaponObj = Handle<GameObject>(inventory != nullptr ? &inventory->gameObject() : nullptr);
    // The lifetime runs from the start, whether or not an inventory was found.
    invoke("DestroyBullet", kPickupLifetime);
}

void BulletsAllpickup::PickUpItem() {
    PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    WeaponBehavior* weapon = inventory != nullptr ? inventory->current() : nullptr;
    if (collected_ || weapon == nullptr) {
        return;
    }
    // Set only once a weapon is known, so a touch without one leaves the pack available for a
    // later try.
    collected_ = true;
    WeaponBehaviorComponent = Handle<WeaponBehavior>(weapon);
    const int added = weapon->ammo + ammoToAdd;
    // Reaching the maximum exactly still counts as added: 20 + 10 with a maximum of 30 shows "Ammo
    // Added+10", while 25 + 10 is cut to 30 and shows "Max Ammo".
    if (added > weapon->maxAmmo) {
        weapon->ammo = weapon->maxAmmo;
        showCollected("Max Ammo");
    } else {
        weapon->ammo = added;
        showCollected("Ammo Added+" + std::to_string(ammoToAdd));
    }
    playPickupSound(*this, pickupSound);
    ownAndSelect(*inventory, *weapon);
    world().destroy(gameObject());
    if (removeOnUse) {
        FreePooledObjects();
    }
}

// Nothing sticks to a pickup yet (no bullet decals, no arrows), so there is nothing to hand back.
void BulletsAllpickup::FreePooledObjects() {}

void BulletsAllpickup::DestroyBullet() {
    FreePooledObjects();
    world().destroy(gameObject());
}

}  // namespace fl
