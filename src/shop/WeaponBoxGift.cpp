#include "shop/WeaponBoxGift.h"

#include <string>

#include "core/MissionEvents.h"
#include "core/WeaponStock.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"

namespace fl {

void WeaponBoxGift::describe(TypeBuilder<WeaponBoxGift>& t) {
    t.field("playerWeapons", &WeaponBoxGift::playerWeapons)
        .method("SelectWeapon", &WeaponBoxGift::SelectWeapon);
}

// The inventory refuses a weapon the player does not carry: the gift makes it carried first, for this
// mission only, so taking a box never closes them all for nothing.
void WeaponBoxGift::SelectWeapon(int index) {
    const GameObject* holder = playerWeapons.get();
    WeaponInventory* inventory = holder != nullptr ? holder->getComponent<WeaponInventory>() : nullptr;
    WeaponStock* weapon = inventory != nullptr ? inventory->stockAt(index) : nullptr;
    if (weapon == nullptr) {
        engine().log().warning("WeaponBoxGift: the player has no weapon " + std::to_string(index) +
                               " to be given");
        return;
    }
    weapon->setOwned(true, weapon->inCycle());
    inventory->switchTo(index);
    gameObject().setActive(false);
    MissionEvents::get().giftBoxesShown(false);
}

}  // namespace fl
