#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// One weapon gift box of the mission: taking it hands the player that weapon for the rest of the mission
// and closes every gift box.
class WeaponBoxGift : public Component {
  public:
    static constexpr const char* kTypeName = "WeaponBoxGift";
    static void describe(TypeBuilder<WeaponBoxGift>& t);

    // `index` is the weapon's number in the player's inventory.
    void SelectWeapon(int index);

  private:
    Handle<GameObject> playerWeapons;  // the weapon holder
};

}  // namespace fl
