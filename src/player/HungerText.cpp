#include "player/HungerText.h"

#include <cmath>

#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"

namespace fl {

void HungerText::describe(TypeBuilder<HungerText>& t) {
    t.field("hungerGui", &HungerText::hungerGui).field("textColor", &HungerText::textColor);
}

void HungerText::onStarted() {
    if (Text* text = gameObject().getComponent<Text>()) {
        textColor = text->color;
    }
}

std::string HungerText::textFor(float value) const {
    return std::string("Hunger : ") + std::to_string(static_cast<long>(std::lrint(value)));
}

void HungerText::update() {
    if (everShown_ && shown_ == hungerGui) {
        return;
    }
    if (Text* text = gameObject().getComponent<Text>()) {
        text->text = textFor(hungerGui);
        shown_ = hungerGui;
        everShown_ = true;
    }
}

}  // namespace fl
