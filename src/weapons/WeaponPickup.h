#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class PlayerWeapons;
class WeaponBehavior;

// A weapon lying in the level: used (the player's use action on a "Usable" object) it gives the player
// that weapon, making room when the inventory is full, or tops up its ammunition when it is already
// carried; walked over, it gives the level's pickup weapon.
class WeaponPickup : public Component {
  public:
    static constexpr const char* kTypeName = "WeaponPickup";
    static void describe(TypeBuilder<WeaponPickup>& t);

    void onStarted() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void PickUpItem();
    void RemovePickup();
    void FreePooledObjects() {}
    void DestroyWeapon(float waitTime);

  private:
    int weaponNumber = 0;
    Handle<GameObject> weaponObj;
    int weaponToDrop = 0;
    bool removeOnUse = true;
    std::string pickupSound, fullSound;
    std::string weaponPickupReticle;
    float startTime = 0.0f;

    PlayerWeapons* inventory() const;
    WeaponBehavior* weapon() const;
    void makeRoom(PlayerWeapons& inv, const WeaponBehavior& w);
    int droppableFrom(const PlayerWeapons& inv) const;
    void playAtPickup(const std::string& clip) const;

    Handle<PlayerWeapons> inventory_;
    float destroyAfter_ = -1.0f;
    bool used_ = false;
};

}  // namespace fl
