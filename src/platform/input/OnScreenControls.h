#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Puts the on-screen touch controls (the stick, the look area and the buttons of the input mapping) on
// screen while it is active, and takes them away when it is disabled or its scene goes. Scenes that are
// played, not just looked at, carry one.
class OnScreenControls : public Component {
  public:
    static constexpr const char* kTypeName = "OnScreenControls";
    static void describe(TypeBuilder<OnScreenControls>&) {}

    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace fl
