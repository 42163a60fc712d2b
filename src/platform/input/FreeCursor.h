#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Holds the pointer free and shown while its object is active: a panel, popup or countdown that takes
// over the game carries one, so the mouse look lets go of the mouse at once and takes it back only when
// play goes on.
class FreeCursor : public Component {
  public:
    static constexpr const char* kTypeName = "FreeCursor";
    static void describe(TypeBuilder<FreeCursor>&) {}

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

  private:
    void release();

    bool held_ = false;
};

}  // namespace fl
