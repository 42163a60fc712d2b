#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class WeaponInventory;

// An ammunition refill for whichever weapon the player holds when touching it, up to that weapon's
// maximum. Dropped and left alone, it is gone after a few seconds.
class BulletsAllpickup : public Component {
  public:
    static constexpr const char* kTypeName = "BulletsAllpickup";
    static void describe(TypeBuilder<BulletsAllpickup>& t);

    void onStarted() override;

    void PickUpItem();
    void FreePooledObjects();
    void DestroyBullet();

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

    bool collected_ = false;
};

}  // namespace fl
