#pragma once

#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// The versus mode's countdown before the match: the game stands still (time scale 0) while a whole
// number of real seconds from 5 to 9 counts down, then the versus intro panel shows.
class CountDownScript : public Component {
  public:
    static constexpr const char* kTypeName = "CountDownScript";
    static void describe(TypeBuilder<CountDownScript>& t) {
        t.field("timeLeft", &CountDownScript::timeLeft)
            .field("text", &CountDownScript::text)
            .field("VersusScreen", &CountDownScript::VersusScreen);
    }

    static constexpr int kShortest = 5;
    static constexpr int kLongest = 9;

    void onEnabled() override { timeLeft = kShortest; }
    float secondsLeft() const { return timeLeft; }
    void onStarted() override;

  private:
    float timeLeft = 0.0f;
    Handle<Text> text;
    Handle<GameObject> VersusScreen;

    Routine countDown();
    void showTime() const;
};

}  // namespace fl
