/*
 * Refills the weapon the player has in hand at the moment of the pickup, not one chosen
 * beforehand. On start it remembers the inventory's holder and schedules its own removal after
 * kPickupLifetime. PickUpItem refills the weapon, shows the outcome, plays the sound and removes
 * the pack.
 */
#include "mission/BulletsAllpickup.h"

#include "core/WeaponStock.h"
#include "mission/PickupSupport.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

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
    WeaponInventory* inventory = pickupInventory();
    weaponObj = Handle<GameObject>(inventory != nullptr ? &inventory->holderObject() : nullptr);
    invoke("DestroyBullet", kPickupLifetime);
}

void BulletsAllpickup::PickUpItem() {
    const GameObject* holder = weaponObj.get();
    WeaponInventory* inventory = holder != nullptr ? holder->getComponent<WeaponInventory>() : nullptr;
    // Looked up at pickup time because the player may have changed weapons since the start. With
    // nothing in hand the pack is not used up.
    WeaponStock* weapon = inventory != nullptr ? inventory->inHand() : nullptr;
    if (collected_ || weapon == nullptr) {
        return;
    }
    collected_ = true;
    weaponObject = Handle<GameObject>(&weapon->object());
    // The refill's result picks the message: with ammoToAdd at 30 a successful one shows "Ammo
    // Added+30", a refused one "Max Ammo". The pack is used up in both cases.
    showCollected(weapon->refill(ammoToAdd) ? "Ammo Added+" + std::to_string(ammoToAdd) : "Max Ammo");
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
