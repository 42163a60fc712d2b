/*
 * Takes timeLeft from 4 to 0 in steps of one real second, then switches off its own object.
 */
#include "mission/versusScreenScript.h"

#include "platform/world/GameObject.h"

namespace fl {

void versusScreenScript::onStarted() {
    timeLeft = kSeconds;
    startRoutine(countDown(), "CountDown");
}

Routine versusScreenScript::countDown() {
    while (timeLeft > 0.0f) {
        timeLeft -= 1.0f;
        co_await waitRealSeconds(1.0);
    }
    gameObject().setActive(false);
}

}  // namespace fl
