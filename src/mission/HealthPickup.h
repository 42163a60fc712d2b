#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// A health pack: touched, it heals the player by `healthToAdd`, up to the player's maximum. Dropped and
// left alone, it is gone after a few seconds.
class HealthPickup : public Component {
  public:
    static constexpr const char* kTypeName = "HealthPickup";
    static void describe(TypeBuilder<HealthPickup>& t);

    void onStarted() override;

    void PickUpItem();
    void FreePooledObjects();
    void DestroyHealth();

  private:
    float removeTime = 5.0f;    // kept for scene data; the lifetime is fixed
    Handle<GameObject> player;  // whoever the main camera follows when the pack appears

    bool removeOnUse = true;
    std::string pickupSound, fullSound;
    std::string healthPickupReticle;
    float healthToAdd = 25.0f;

    bool collected_ = false;
};

}  // namespace fl
