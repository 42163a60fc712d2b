#include "mission/PickupSupport.h"

#include <charconv>

#include "core/PlayAudioAtPos.h"
#include "core/PlayerSlot.h"
#include "mission/GameStat.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "weapons/PlayerWeapons.h"
#include "weapons/WeaponBehavior.h"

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

PlayerWeapons* pickupInventory() {
    const PlayerSlot* slot = PlayerSlot::get();
    if (slot == nullptr) {
        return nullptr;
    }
    const GameObject* holder = slot->weaponHolder();
    if (holder == nullptr) {
        holder = slot->cameraObject();
    }
    return holder->getComponentInChildren<PlayerWeapons>(true);
}

void showCollected(const std::string& line) {
    GameStat* stat = GameStat::instance();
    Text* text = stat != nullptr ? stat->CollectedText.get() : nullptr;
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

void ownAndSelect(PlayerWeapons& inventory, WeaponBehavior& weapon) {
    if (weapon.doReload || weapon.haveWeapon || weapon.nonReloadWeapon) {
        return;
    }
    weapon.haveWeapon = true;
    inventory.startSelect(weapon.weaponNumber);
}

std::string numberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace fl
