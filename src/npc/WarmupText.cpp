/*
 * Writes the warm-up line into a text element during update(), from the number, flags and colour
 * set since the last one; only setColor() touches the element directly.
 */
#include "npc/WarmupText.h"

#include <cmath>
#include <string>

#include "platform/world/GameObject.h"

namespace fl {

void WarmupText::describe(TypeBuilder<WarmupText>& t) {
    t.field("textColor", &WarmupText::textColor).field("text", &WarmupText::text);
}

std::string WarmupText::warmupLine(float seconds) {
    // The integer cast drops the decimals and the sign of a negative zero, so -0.3 reads 0.
    return "Warmup Time : " + std::to_string(static_cast<long long>(std::nearbyint(seconds)));
}

// Without an element of its own it writes the text on its object.
void WarmupText::onEnabled() {
    if (!text) {
        text = Handle<Text>(gameObject().getComponent<Text>());
    }
}

void WarmupText::setColor(const Color& color) {
    textColor = color;
    if (Text* line = text.get()) {
        line->color = color;
    }
}

void WarmupText::update() {
    // The flags are not compared: a flag set while the number stands still shows only once show()
    // brings a different number.
    if (warmupGui == oldWarmup) {
        return;
    }
    if (Text* line = text.get()) {
        // Complete is tested first, so it wins when both flags are set.
        if (waveComplete) {
            line->text = "WAVE COMPLETE";
        } else if (waveBegins) {
            line->text = "INCOMING WAVE";
        } else {
            line->text = warmupLine(warmupGui);
        }
        line->color = textColor;
    }
    oldWarmup = warmupGui;
}

}  // namespace fl
