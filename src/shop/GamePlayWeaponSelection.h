#pragma once

#include <string>
#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "shop/WeaponButtons.h"
#include "shop/WeaponsData.h"

namespace fl {

// The mission's weapon panel: a button per weapon of the table, labelled with its name, that can be
// pressed only for a weapon the player owns. What a press does is bound in the scene.
class GamePlayWeaponSelection : public Component {
  public:
    static constexpr const char* kTypeName = "GamePlayWeaponSelection";
    static void describe(TypeBuilder<GamePlayWeaponSelection>& t);

    static GamePlayWeaponSelection* instance();

    void onCreated() override;
    void onEnabled() override;
    void onDestroyed() override;

    void CheckWeapons();

  private:
    std::string weaponsData;
    std::vector<WeaponButtons> weaponBtns;
    WeaponsData table_;
};

}  // namespace fl
