#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class WeaponInventory;

// An ammunition pack for one weapon of the player's inventory (`weaponNumber`): taken, it tops that
// weapon up to its maximum; while the weapon is full it stays where it is. It does not expire.
class AmmoPickup : public Component {
  public:
    static constexpr const char* kTypeName = "AmmoPickup";
    static void describe(TypeBuilder<AmmoPickup>& t);

    void onStarted() override;

    void PickUpItem();
    void FreePooledObjects();

  private:
    Handle<GameObject> weaponObject;  // the weapon it refills, once found

    bool removeOnUse = true;
    std::string pickupSound, fullSound;
    std::string ammoPickupReticle;
    int ammoToAdd = 1;
    int weaponNumber = 0;
    // There is no object pool: every index means the pickup is removed.
    int objectPoolIndex = 0;
    Handle<GameObject> weaponObj;

    void ignorePlayerBody() const;
    void findWeapon(const WeaponInventory& inventory);

    bool collected_ = false;
};

}  // namespace fl
