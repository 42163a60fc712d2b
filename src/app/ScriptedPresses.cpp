/*
 * Sorts the presses by time once, then walks them with one forward index as the run's clock
 * advances. The index moves on before the outcome is known, so a missing or disabled button costs
 * a warning in the log and is not tried again.
 */
#include "app/ScriptedPresses.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

ScriptedPresses::ScriptedPresses(std::vector<ScriptedPress> presses) : presses_(std::move(presses)) {
    // Stable, so presses due at the same moment stay in the order they were given.
    std::stable_sort(presses_.begin(), presses_.end(),
                     [](const ScriptedPress& a, const ScriptedPress& b) { return a.seconds < b.seconds; });
}

void ScriptedPresses::frame(Engine& engine, double runSeconds) {
    while (next_ < presses_.size() && presses_[next_].seconds <= runSeconds) {
        press(engine, presses_[next_++].path);
    }
}

void ScriptedPresses::press(Engine& engine, const std::string& path) {
    GameObject* object = engine.world().find(path);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (button == nullptr) {
        engine.log().warning("Press " + path + ": no button is shown there");
        return;
    }
    if (!button->press()) {
        engine.log().warning("Press " + path + ": the button is disabled");
        return;
    }
    engine.log().info("Pressed " + path);
}

}  // namespace fl
