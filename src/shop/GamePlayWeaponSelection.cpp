/*
 * Labels the mission's weapon buttons from the weapon table and lets only owned weapons be
 * pressed. Creation claims the single-instance slot and loads the table, and each enabling runs
 * CheckWeapons against it. Button and table entry are paired by position, so the scene's list must
 * keep the table's order.
 */
#include "shop/GamePlayWeaponSelection.h"

#include <algorithm>

#include "platform/world/GameObject.h"
#include "platform/world/SingleInstance.h"
#include "platform/world/World.h"

namespace fl {

void GamePlayWeaponSelection::describe(TypeBuilder<GamePlayWeaponSelection>& t) {
    t.field("weaponsData", &GamePlayWeaponSelection::weaponsData)
        .field("weaponBtns", &GamePlayWeaponSelection::weaponBtns)
        .method("CheckWeapons", &GamePlayWeaponSelection::CheckWeapons);
}

GamePlayWeaponSelection* GamePlayWeaponSelection::instance() {
    return SingleInstance<GamePlayWeaponSelection>::get();
}

void GamePlayWeaponSelection::onCreated() {
    if (!SingleInstance<GamePlayWeaponSelection>::claim(*this)) {
        // A second panel fails the claim, removes its whole object and loads no table.
        world().destroy(gameObject());
        return;
    }
    table_ = WeaponsData::load(engine(), weaponsData);
}

void GamePlayWeaponSelection::onDestroyed() {
    SingleInstance<GamePlayWeaponSelection>::release(*this);
}

void GamePlayWeaponSelection::onEnabled() {
    CheckWeapons();
}

void GamePlayWeaponSelection::CheckWeapons() {
    // The shorter list sets the limit: with 5 buttons and 3 weapons, buttons 0 to 2 are filled and
    // the last two stay as the scene has them.
    const int count = std::min(static_cast<int>(weaponBtns.size()), table_.size());
    for (int i = 0; i < count; ++i) {
        const WeaponButtons& entry = weaponBtns[static_cast<std::size_t>(i)];
        if (Text* label = entry.gunNameText.get()) {
            label->text = table_.entry(i)->weaponName;
        }
        if (Button* button = entry.mainButton.get()) {
            button->interactable = table_.isOwned(i);
        }
    }
}

}  // namespace fl
