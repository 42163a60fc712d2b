#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The revive screen's countdown label: seconds left, rounded halves to even, from 3 on every showing.
class RebornCountdown : public Component {
  public:
    static constexpr const char* kTypeName = "RebornCountdown";
    static void describe(TypeBuilder<RebornCountdown>& t) {
        t.field("text", &RebornCountdown::text).field("timeLeft", &RebornCountdown::timeLeft);
    }

    static constexpr float kSeconds = 3.0f;

    void onEnabled() override;
    void onStarted() override;
    void update() override;

  private:
    Handle<Text> text;
    float timeLeft = kSeconds;

    void show();
};

}  // namespace fl
