/*
 * Loads the weapon table when the component is created and copies each entry's ownership to the
 * stock that has the same weapon number in the holder's inventory.
 */
#include "shop/OwnedWeapons.h"

#include <string>

#include "core/WeaponStock.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "shop/WeaponsData.h"

namespace fl {

void OwnedWeapons::describe(TypeBuilder<OwnedWeapons>& t) {
    t.field("weaponsData", &OwnedWeapons::weaponsData).field("playerWeapons", &OwnedWeapons::playerWeapons);
}

// A table that could not be read changes nothing: the scene's own weapons stay as they are.
void OwnedWeapons::onCreated() {
    const WeaponsData table = WeaponsData::load(engine(), weaponsData);
    const GameObject* holder = playerWeapons.get();
    const WeaponInventory* inventory = holder != nullptr ? holder->getComponent<WeaponInventory>() : nullptr;
    if (inventory == nullptr || table.empty()) {
        return;
    }
    for (int i = 0; i < table.size(); ++i) {
        WeaponStock* weapon = inventory->stockAt(WeaponsData::weaponNumber(i));
        // A number the inventory lacks is logged and passed over, so the entries after it are
        // still applied.
        if (weapon == nullptr) {
            engine().log().warning("OwnedWeapons: the inventory has no weapon " +
                                   std::to_string(WeaponsData::weaponNumber(i)) + " for " +
                                   table.entry(i)->weaponName);
            continue;
        }
        // The weapon's present cycle flag is handed back as it was, so this call changes ownership
        // alone.
        weapon->setOwned(table.isOwned(i), weapon->inCycle());
    }
}

}  // namespace fl
