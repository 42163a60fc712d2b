#pragma once

#include "platform/Component.h"
#include "platform/TypeInfo.h"

namespace fl {

// Keeps the pointer cursor hidden.
class MouseLock : public Component {
  public:
    static constexpr const char* kTypeName = "MouseLock";
    void update() override;
};

}  // namespace fl
