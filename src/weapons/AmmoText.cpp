/*
 * Finds the inventory once at start, then each update copies the current weapon's name and counts
 * into the fields from which caption builds the line.
 */
#include "weapons/AmmoText.h"

#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

namespace fl {

void AmmoText::onStarted() {
    inventory_ = Handle<PlayerWeapons>(world().findComponent<PlayerWeapons>());
}

std::string AmmoText::caption() const {
    std::string shown = weaponName;
    if (!shown.empty()) {
        shown += "  ";
    }
    shown += std::to_string(ammoGui);
    // A reloading gun reads like "Rifle  30 / 90"; otherwise the reserve is left off.
    if (showMags) {
        shown += " / " + std::to_string(ammoGui2);
    }
    return shown;
}

void AmmoText::update() {
    const PlayerWeapons* inv = inventory_.get();
    const WeaponBehavior* w = inv != nullptr ? inv->current() : nullptr;
    // With no weapon the last text stays.
    if (w == nullptr) {
        return;
    }
    weaponName = w->gameObject().name();
    ammoGui = w->bulletsLeft;
    ammoGui2 = w->ammo;
    // A nonzero swing delay marks a melee weapon, which shows its name alone, as empty hands do.
    const bool gun = w->meleeSwingDelay == 0.0f && !w->unarmed;
    showMags = gun && w->doReload;
    if (w->unarmed || w->meleeSwingDelay > 0.0f) {
        ammoGui = 0;
    }
    if (Text* text = gameObject().getComponent<Text>()) {
        text->text = w->unarmed || w->meleeSwingDelay > 0.0f ? weaponName : caption();
    }
}

}  // namespace fl
