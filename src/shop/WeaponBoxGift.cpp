#include "shop/WeaponBoxGift.h"

#include <string>

#include "mission/GameStat.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

void WeaponBoxGift::describe(TypeBuilder<WeaponBoxGift>& t) {
    t.field("playerWeapons", &WeaponBoxGift::playerWeapons)
        .method("SelectWeapon", &WeaponBoxGift::SelectWeapon);
}

// The inventory refuses a weapon the player does not carry: the gift makes it carried first, for this
// mission only, so taking a box never closes them all for nothing.
void WeaponBoxGift::SelectWeapon(int index) {
    PlayerWeapons* inventory = playerWeapons.get();
    WeaponBehavior* weapon = inventory != nullptr ? inventory->weaponAt(index) : nullptr;
    if (weapon == nullptr) {
        engine().log().warning("WeaponBoxGift: the player has no weapon " + std::to_string(index) +
                               " to be given");
        return;
    }
    weapon->haveWeapon = true;
    inventory->SelectWeaponByVint(index);
    gameObject().setActive(false);
    if (GameStat* stat = GameStat::instance()) {
        stat->GiftBoxesState(false);
    }
}

}  // namespace fl
