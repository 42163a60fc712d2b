/*
 * Gives the player a weapon already present in the inventory rather than creating one. onStarted
 * matches weaponNumber to an inventory weapon, and both ways of taking the pickup, PickUpItem and
 * onTriggerEnter, work on that match. They end in RemovePickup when something was given, and used_
 * stops a removed pickup from giving twice. A separate timer, set by DestroyWeapon and checked in
 * update, can remove the pickup untaken.
 */
#include "weapons/WeaponPickup.h"

#include <algorithm>
#include <cmath>

#include "core/GameConfiguration.h"
#include "core/MissionEvents.h"
#include "core/SoundService.h"
#include "platform/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

void WeaponPickup::describe(TypeBuilder<WeaponPickup>& t) {
    t.field("weaponNumber", &WeaponPickup::weaponNumber)
        .field("removeOnUse", &WeaponPickup::removeOnUse)
        .field("pickupSound", &WeaponPickup::pickupSound)
        .field("fullSound", &WeaponPickup::fullSound)
        .field("weaponPickupReticle", &WeaponPickup::weaponPickupReticle)
        .method("PickUpItem", &WeaponPickup::PickUpItem)
        .method("RemovePickup", &WeaponPickup::RemovePickup)
        .method("DestroyWeapon", &WeaponPickup::DestroyWeapon);
}

PlayerWeapons* WeaponPickup::inventory() const {
    return inventory_.get();
}

WeaponBehavior* WeaponPickup::weapon() const {
    GameObject* o = weaponObj.get();
    return o != nullptr ? o->getComponent<WeaponBehavior>() : nullptr;
}

void WeaponPickup::onStarted() {
    inventory_ = Handle<PlayerWeapons>(world().findComponent<PlayerWeapons>());
    const PlayerWeapons* inv = inventory();
    if (inv == nullptr) {
        engine().log().warning("WeaponPickup " + gameObject().name() + ": no weapon inventory in the scene");
        return;
    }
    // Searches by the weapon's own number, not its slot. Without a match weaponObj stays empty,
    // and every later attempt finds no weapon and gives nothing.
    for (int i = 0; i < inv->weaponCount(); ++i) {
        if (WeaponBehavior* w = inv->weaponAt(i); w != nullptr && w->number() == weaponNumber) {
            weaponObj = Handle<GameObject>(&w->gameObject());
            return;
        }
    }
    engine().log().warning("WeaponPickup " + gameObject().name() + ": the inventory has no weapon " +
                           std::to_string(weaponNumber) + "; the pickup gives nothing");
}

void WeaponPickup::update() {
    const Quaternion r = transform().rotation();
    transform().setRotation(Quaternion::fromEuler({0.0f, r.y, 0.0f}));
    // A negative destroyAfter_ means no removal is pending.
    if (destroyAfter_ >= 0.0f && static_cast<float>(engine().time().gameTime()) > startTime + destroyAfter_) {
        FreePooledObjects();
        world().destroy(gameObject());
        destroyAfter_ = -1.0f;
    }
}

// Starts the countdown again on each call. Called with 5 at game time 100, it removes the pickup
// in the first update after 105; a negative wait counts as zero.
void WeaponPickup::DestroyWeapon(float waitTime) {
    startTime = static_cast<float>(engine().time().gameTime());
    destroyAfter_ = std::max(waitTime, 0.0f);
}

// The first owned, droppable weapon from the current one upwards, wrapping to slot 0.
int WeaponPickup::droppableFrom(const PlayerWeapons& inv) const {
    const auto ok = [&inv](int i) {
        const WeaponBehavior* w = inv.weaponAt(i);
        return w != nullptr && w->owned() && w->isDroppable();
    };
    // With four slots and slot 2 current, the order is 2, 3, 0, 1.
    for (int i = inv.currentNumber(); i < inv.weaponCount(); ++i) {
        if (ok(i)) {
            return i;
        }
    }
    for (int i = 0; i < inv.currentNumber(); ++i) {
        if (ok(i)) {
            return i;
        }
    }
    return -1;
}

// Gives up one weapon for w: the current one if it can be dropped, otherwise the first that can.
// If there is none, nothing is given up and PickUpItem still hands over the new weapon.
void WeaponPickup::makeRoom(PlayerWeapons& inv, const WeaponBehavior& w) {
    WeaponBehavior* cur = inv.current();
    if (cur == nullptr || !cur->isDroppable()) {
        weaponToDrop = droppableFrom(inv);
        WeaponBehavior* drop = inv.weaponAt(weaponToDrop);
        if (drop == nullptr) {
            return;
        }
        // A real drop happens only when this pickup disappears and no copies are left behind;
        // otherwise the old weapon is just given up in exchange.
        if (removeOnUse && !w.dropLeavesCopy()) {
            inv.DropWeapon(weaponToDrop);
        } else {
            drop->giveUpForExchange();
        }
        return;
    }
    if (removeOnUse && !w.dropLeavesCopy() && !cur->dropLeavesCopy()) {
        inv.DropWeapon(inv.currentNumber());
    } else {
        cur->giveUpForExchange();
    }
}

// A weapon not yet owned is handed over and selected; one already carried is topped up by a
// magazine.
void WeaponPickup::PickUpItem() {
    PlayerWeapons* inv = inventory();
    WeaponBehavior* w = weapon();
    if (inv == nullptr || w == nullptr || used_) {
        engine().log().info("WeaponPickup " + gameObject().name() + ": nothing to give");
        return;
    }
    if (!w->owned()) {
        // Room is made before the new weapon is taken, while the inventory still holds only the
        // old ones. Weapons that do not count towards the total need no room.
        if (inv->full() && w->countsTowardsTotal()) {
            makeRoom(*inv, *w);
        }
        w->takeFromPickup(!removeOnUse);
        inv->startSelect(w->number());
        inv->UpdateTotalWeapons();
        RemovePickup();
        return;
    }
    // A melee weapon, full spare ammunition or a pickup that stays in place gives no magazine;
    // then only fullSound plays and the pickup remains.
    if (w->spareRounds() < w->maxSpareRounds() && removeOnUse && !w->isMeleeWeapon()) {
        w->addMagazine();
        RemovePickup();
        return;
    }
    playAtPickup(fullSound);
}

// Walking over the pickup gives the weapon and a magazine together, even if it is already owned,
// and makes no room in a full inventory.
void WeaponPickup::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || used_) {
        return;
    }
    PlayerWeapons* inv = inventory();
    WeaponBehavior* w = weapon();
    if (inv == nullptr || w == nullptr) {
        engine().log().info("WeaponPickup " + gameObject().name() + ": walked over, but it gives nothing");
        return;
    }
    MissionEvents::get().weaponPickedUp(weaponNumber);
    w->own();  // the walked-over weapon is the player's from now on
    inv->startSelect(w->number());
    w->addMagazine();
    inv->UpdateTotalWeapons();
    engine().log().info("Picked up " + w->gameObject().name());
    RemovePickup();
}

void WeaponPickup::playAtPickup(const std::string& clip) const {
    if (!clip.empty()) {
        SoundService::get().PlaySound(clip);
    }
}

// The sound plays in either case, but a pickup that is not removed on use leaves used_ clear and
// can be taken again.
void WeaponPickup::RemovePickup() {
    playAtPickup(pickupSound);
    if (removeOnUse) {
        // Set before the object is destroyed, so any further call that still reaches it gives
        // nothing.
        used_ = true;
        FreePooledObjects();
        world().destroy(gameObject());
    }
}

}  // namespace fl
