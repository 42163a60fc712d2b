#include "npc/WaveText.h"

#include <string>

#include "platform/world/GameObject.h"

namespace fl {

void WaveText::describe(TypeBuilder<WaveText>& t) {
    t.field("textColor", &WaveText::textColor).field("text", &WaveText::text);
}

// Without an element of its own it writes the text on its object.
void WaveText::onEnabled() {
    if (!text) {
        text = Handle<Text>(gameObject().getComponent<Text>());
    }
}

void WaveText::update() {
    if (waveGui == oldWave && waveGui2 == oldWave2) {
        return;
    }
    if (Text* line = text.get()) {
        line->text = "Wave " + std::to_string(waveGui) + " - Remaining : " + std::to_string(waveGui2);
        line->color = textColor;
    }
    oldWave = waveGui;
    oldWave2 = waveGui2;
}

}  // namespace fl
