#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Turns its object slowly about the vertical axis, as a shop shows a model: in real time, so a paused game
// still turns it.
class ModelTurntable : public Component {
  public:
    static constexpr const char* kTypeName = "ModelTurntable";
    static void describe(TypeBuilder<ModelTurntable>& t);

    void update() override;

  private:
    float degreesPerSecond = 30.0f;
};

}  // namespace fl
