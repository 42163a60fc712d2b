#include "menus/fps3.h"

#include <cmath>

#include "platform/Engine.h"

namespace fl {

std::string fps3::formatRate(float framesPerSecond) {
    // nearbyint rounds halves to even in the default rounding mode.
    return "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(framesPerSecond)));
}

void fps3::onStarted() {
    engine().gui().setDepth(2);
    startRoutine(measure());
}

Routine fps3::measure() {
    for (;;) {
        if (engine().time().timeScale() == 1.0f) {
            co_await waitSeconds(0.1);
            // The frames actually drawn: a window too slow to draw every frame shows its true rate.
            count = static_cast<float>(engine().time().drawnFramesPerSecond());
            label = formatRate(count);
            co_await waitSeconds(0.5);
        } else {
            label = "Pause";
            co_await waitSeconds(0.5);
        }
    }
}

void fps3::onGui() {
    engine().gui().label(recc, label, gui1);
}

}  // namespace fl
