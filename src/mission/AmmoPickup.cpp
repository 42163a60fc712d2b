/*
 * Gives spare ammunition to one fixed weapon of the player's inventory. On start it resolves the
 * inventory's holder and the stock that weaponNumber names into handles, and turns off collisions
 * between its own colliders and the player's capsules. PickUpItem later follows both handles again
 * and either turns the player down because the weapon is full, or refills it, plays a sound,
 * selects it and removes the pack.
 */
#include "mission/AmmoPickup.h"

#include <algorithm>

#include "core/PlayerSlot.h"
#include "core/WeaponStock.h"
#include "mission/PickupSupport.h"
#include "platform/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/Log.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void AmmoPickup::describe(TypeBuilder<AmmoPickup>& t) {
    t.field("removeOnUse", &AmmoPickup::removeOnUse)
        .field("pickupSound", &AmmoPickup::pickupSound)
        .field("fullSound", &AmmoPickup::fullSound)
        .field("ammoPickupReticle", &AmmoPickup::ammoPickupReticle)
        .field("ammoToAdd", &AmmoPickup::ammoToAdd)
        .field("weaponNumber", &AmmoPickup::weaponNumber)
        .field("objectPoolIndex", &AmmoPickup::objectPoolIndex)
        .method("PickUpItem", &AmmoPickup::PickUpItem)
        .method("FreePooledObjects", &AmmoPickup::FreePooledObjects);
}

void AmmoPickup::onStarted() {
    WeaponInventory* inventory = pickupInventory();
    // Without an inventory the handle stays empty, which PickUpItem takes as a reason to do
    // nothing.
    weaponObj = Handle<GameObject>(inventory != nullptr ? &inventory->holderObject() : nullptr);
    ignorePlayerBody();
    if (inventory != nullptr) {
        findWeapon(*inventory);
    }
    if (weaponObject.get() == nullptr) {
        engine().log().warning("AmmoPickup " + gameObject().name() + ": the player carries no weapon " +
                               std::to_string(weaponNumber) + "; the pack gives nothing");
    }
}

// The player walks through the pack instead of pushing it away.
void AmmoPickup::ignorePlayerBody() const {
    const PlayerSlot* slot = PlayerSlot::get();
    const GameObject* player = slot != nullptr ? slot->playerObject() : nullptr;
    if (player == nullptr) {
        return;
    }
    PhysicsSystem& physics = engine().physics();
    // Collisions are ignored pair by pair, so a pack with two colliders and a player with one
    // capsule needs two calls.
    for (Collider* capsule : player->getComponents<CapsuleCollider>()) {
        for (Collider* mine : gameObject().getComponents<Collider>()) {
            physics.ignoreCollision(*mine, *capsule);
        }
    }
}

void AmmoPickup::findWeapon(const WeaponInventory& inventory) {
    if (const WeaponStock* weapon = inventory.stockOf(weaponNumber)) {
        weaponObject = Handle<GameObject>(&weapon->object());
    }
}

void AmmoPickup::PickUpItem() {
    const GameObject* holder = weaponObj.get();
    WeaponInventory* inventory = holder != nullptr ? holder->getComponent<WeaponInventory>() : nullptr;
    const GameObject* object = weaponObject.get();
    WeaponStock* weapon = object != nullptr ? object->getComponent<WeaponStock>() : nullptr;
    if (collected_ || inventory == nullptr || weapon == nullptr) {
        return;
    }
    // Checked before the refill so that a full weapon leaves the pack in place: at 90 of 90 spare
    // rounds only fullSound plays, at 89 the refill goes ahead.
    if (weapon->spareRounds() >= weapon->maxSpareRounds()) {
        playPickupSound(*this, fullSound);
        return;
    }
    weapon->refill(ammoToAdd);
    playPickupSound(*this, pickupSound);
    ownAndSelect(*inventory, *weapon);
    if (removeOnUse) {
        // Set before the destroy call so that a further PickUpItem on this object returns early.
        // With removeOnUse off it stays false and the pack can be taken again.
        collected_ = true;
        FreePooledObjects();
        world().destroy(gameObject());
    }
}

// Nothing sticks to a pickup yet (no bullet decals, no arrows), so there is nothing to hand back.
void AmmoPickup::FreePooledObjects() {}

}  // namespace fl
