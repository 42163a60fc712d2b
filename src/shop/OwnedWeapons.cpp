#include "shop/OwnedWeapons.h"

#include <string>

#include "platform/Engine.h"
#include "shop/WeaponsData.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

void OwnedWeapons::describe(TypeBuilder<OwnedWeapons>& t) {
    t.field("weaponsData", &OwnedWeapons::weaponsData).field("playerWeapons", &OwnedWeapons::playerWeapons);
}

// A table that could not be read changes nothing: the scene's own weapons stay as they are.
void OwnedWeapons::onCreated() {
    const WeaponsData table = WeaponsData::load(engine(), weaponsData);
    const PlayerWeapons* inventory = playerWeapons.get();
    if (inventory == nullptr || table.empty()) {
        return;
    }
    for (int i = 0; i < table.size(); ++i) {
        WeaponBehavior* weapon = inventory->weaponAt(WeaponsData::weaponNumber(i));
        if (weapon == nullptr) {
            engine().log().warning("OwnedWeapons: the inventory has no weapon " +
                                   std::to_string(WeaponsData::weaponNumber(i)) + " for " +
                                   table.entry(i)->weaponName);
            continue;
        }
        weapon->haveWeapon = table.isOwned(i);
    }
}

}  // namespace fl
