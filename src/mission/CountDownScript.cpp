/*
 * Draws a random whole number of seconds, freezes game time and counts down in a routine on real
 * time, then shows VersusScreen and deactivates its own object.
 */
#include "mission/CountDownScript.h"

#include <string>

#include "platform/Engine.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/world/GameObject.h"

namespace fl {

void CountDownScript::onStarted() {
    // The upper bound is kLongest + 1 because range leaves its end out; 9 can still come up.
    timeLeft = static_cast<float>(engine().random().range(kShortest, kLongest + 1));
    showTime();
    startRoutine(countDown(), "countDown");
    engine().time().setTimeScale(0.0f);
}

void CountDownScript::showTime() const {
    if (Text* label = text.get()) {
        label->text = std::to_string(static_cast<int>(timeLeft));
    }
}

// On real time: the game time stands still meanwhile.
Routine CountDownScript::countDown() {
    while (timeLeft > 0.0f) {
        co_await waitRealSeconds(1.0);
        timeLeft -= 1.0f;
        showTime();
    }
    if (GameObject* screen = VersusScreen.get()) {
        screen->setActive(true);
    }
    gameObject().setActive(false);
}

}  // namespace fl
