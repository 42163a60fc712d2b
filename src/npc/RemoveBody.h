#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// Clears a dead soldier's body away `bodyStayTime` seconds after it was switched on, leaving behind the
// gun pickup it holds, if any. It stays off while the soldier lives.
class RemoveBody : public Component {
  public:
    static constexpr const char* kTypeName = "RemoveBody";
    static void describe(TypeBuilder<RemoveBody>& t);

    void onEnabled() override;
    void fixedUpdate() override;

    // Switches the countdown on with `stayTime` seconds from now.
    void startCountdown(float stayTime);

  private:
    double startTime = -1.0;
    float bodyStayTime = 15.0f;
    Handle<GameObject> GunPickup;
};

}  // namespace fl
