#include "mission/RebornCountdown.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"

namespace fl {

void RebornCountdown::onEnabled() {
    timeLeft = kSeconds;
    show();
}

void RebornCountdown::onStarted() {
    timeLeft = kSeconds;
    show();
}

void RebornCountdown::update() {
    timeLeft -= engine().time().deltaTime();
    show();
}

void RebornCountdown::show() {
    if (Text* label = text.get()) {
        // nearbyint rounds halves to even in the default rounding mode.
        label->text = std::to_string(static_cast<long long>(std::nearbyint(timeLeft)));
    }
}

}  // namespace fl
