#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// Puts the shop's ownership into the mission: of the inventory's weapons that the shop sells, the player
// carries those bought or owned from the start, and no other. Done when the scene is created, before the
// inventory brings out its first weapon.
class OwnedWeapons : public Component {
  public:
    static constexpr const char* kTypeName = "OwnedWeapons";
    static void describe(TypeBuilder<OwnedWeapons>& t);

    void onCreated() override;

  private:
    std::string weaponsData;
    Handle<GameObject> playerWeapons;  // the weapon holder
};

}  // namespace fl
