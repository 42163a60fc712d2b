#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Keeps the pointer cursor hidden.
class MouseLock : public Component {
  public:
    static constexpr const char* kTypeName = "MouseLock";
    void update() override;
};

}  // namespace fl
