/*
 * Holds the steps the pickups share, from finding the player to handing over a weapon. The
 * functions keep no state: each lookup asks the player slot or the outcome controller anew, so
 * null means that part is absent right now.
 */
#include "mission/PickupSupport.h"

#include <charconv>

#include "core/PlayAudioAtPos.h"
#include "core/PlayerSlot.h"
#include "core/WeaponStock.h"
#include "mission/GameStat.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

constexpr float kVolume = 0.75f;
constexpr float kSpatialBlend = 1.0f;
constexpr float kPitch = 1.0f;
constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 500.0f;

}  // namespace

GameObject* pickupPlayer() {
    const PlayerSlot* slot = PlayerSlot::get();
    return slot != nullptr ? slot->playerObject() : nullptr;
}

WeaponInventory* pickupInventory() {
    const PlayerSlot* slot = PlayerSlot::get();
    if (slot == nullptr) {
        return nullptr;
    }
    const GameObject* holder = slot->weaponHolder();
    if (holder == nullptr) {
        holder = slot->cameraObject();
    }
    return holder->getComponentInChildren<WeaponInventory>(true);
}

void showCollected(const std::string& line) {
    GameStat* stat = GameStat::instance();
    Text* text = stat != nullptr ? stat->collectedLabel() : nullptr;
    if (text == nullptr) {
        return;
    }
    text->text = line;
    text->gameObject().setActive(true);
}

void playPickupSound(const Component& pickup, const std::string& clip) {
    PlayAudioAtPos::PlayClipAt(pickup.world(), clip, pickup.transform().position(), kVolume, kSpatialBlend,
                               kPitch, kMinDistance, kMaxDistance);
}

void ownAndSelect(WeaponInventory& inventory, WeaponStock& weapon) {
    // A weapon already owned is left alone, so a repeated pickup does not change the weapon in
    // hand.
    if (!weapon.ownedByRefill() || weapon.owned()) {
        return;
    }
    // Passing inCycle back keeps that setting as it was; ownership is set before the switch.
    weapon.setOwned(true, weapon.inCycle());
    inventory.switchTo(weapon.number());
}

std::string numberText(float value) {
    char buffer[32];
    // to_chars writes no terminator, so the string must end at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace fl
