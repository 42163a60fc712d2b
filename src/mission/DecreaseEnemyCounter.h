#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Bound in the scene to an enemy's death: one enemy fewer to kill, or one more kill in the endless run.
class DecreaseEnemyCounter : public Component {
  public:
    static constexpr const char* kTypeName = "DecreaseEnemyCounter";
    static void describe(TypeBuilder<DecreaseEnemyCounter>& t) {
        t.method("DecreaseCounter", &DecreaseEnemyCounter::DecreaseCounter);
    }

    void DecreaseCounter();
};

}  // namespace fl
