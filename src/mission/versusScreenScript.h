#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"

namespace fl {

// The versus intro: shown for four seconds of real time, also while game time stands still, then hidden.
class versusScreenScript : public Component {
  public:
    static constexpr const char* kTypeName = "versusScreenScript";
    static void describe(TypeBuilder<versusScreenScript>& t) {
        t.field("timeLeft", &versusScreenScript::timeLeft);
    }

    static constexpr float kSeconds = 4.0f;

    void onStarted() override;

  private:
    float timeLeft = kSeconds;

    Routine countDown();
};

}  // namespace fl
