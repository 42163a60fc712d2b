/*
 * Keeps a text in step with the weapon in hand: onStarted finds the inventory, and each update
 * copies the weapon's name and rounds into the fields caption() reads.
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

// "Rifle" with 30 loaded and 90 spare gives "Rifle  30 / 90", or "Rifle  30" without `showMags`.
std::string AmmoText::caption() const {
    std::string shown = weaponName;
    if (!shown.empty()) {
        shown += "  ";
    }
    shown += std::to_string(ammoGui);
    if (showMags) {
        shown += " / " + std::to_string(ammoGui2);
    }
    return shown;
}

void AmmoText::update() {
    const PlayerWeapons* inv = inventory_.get();
    const WeaponBehavior* w = inv != nullptr ? inv->current() : nullptr;
    // With no weapon in hand the last text stays.
    if (w == nullptr) {
        return;
    }
    weaponName = w->gameObject().name();
    ammoGui = w->loadedRounds();
    ammoGui2 = w->spareRounds();
    showMags = w->isGun() && w->reloadsByHand();
    if (!w->isGun()) {
        ammoGui = 0;
    }
    if (Text* text = gameObject().getComponent<Text>()) {
        text->text = w->isGun() ? caption() : weaponName;
    }
}

}  // namespace fl
