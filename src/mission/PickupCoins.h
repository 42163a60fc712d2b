#pragma once

#include <string>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// A coin pack: touched, it adds its coins to the saved cash and one to the mission's coin pickups. Dropped
// and left alone, it is gone after a few seconds.
class PickupCoins : public Component {
  public:
    static constexpr const char* kTypeName = "PickupCoins";
    static void describe(TypeBuilder<PickupCoins>& t);

    void onStarted() override;

    void PickUpItem();
    void FreePooledObjects();
    void DestroyCoin();

  private:
    Handle<GameObject> player;  // whoever the main camera follows when the pack appears

    bool removeOnUse = true;
    std::string pickupSound, fullSound;
    std::string CoinsPickupReticle;
    int CoinstoAdd = 50;

    bool collected_ = false;
};

}  // namespace fl
