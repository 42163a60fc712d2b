#include "player/HealthText.h"

#include <cmath>

#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"

namespace fl {

void HealthText::describe(TypeBuilder<HealthText>& t) {
    t.field("healthGui", &HealthText::healthGui)
        .field("textColor", &HealthText::textColor)
        .field("showNegativeHP", &HealthText::showNegativeHP);
}

void HealthText::onStarted() {
    if (Text* text = gameObject().getComponent<Text>()) {
        textColor = text->color;
    }
}

std::string HealthText::textFor(float value) const {
    if (value < 0.0f && !showNegativeHP) {
        return "0";
    }
    return std::to_string(static_cast<long>(std::lrint(value)));
}

void HealthText::update() {
    if (everShown_ && shown_ == healthGui) {
        return;
    }
    if (Text* text = gameObject().getComponent<Text>()) {
        text->text = textFor(healthGui);
        shown_ = healthGui;
        everShown_ = true;
    }
}

}  // namespace fl
