#include "player/ThirstText.h"

#include <cmath>

#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"

namespace fl {

void ThirstText::describe(TypeBuilder<ThirstText>& t) {
    t.field("thirstGui", &ThirstText::thirstGui).field("textColor", &ThirstText::textColor);
}

void ThirstText::onStarted() {
    if (Text* text = gameObject().getComponent<Text>()) {
        textColor = text->color;
    }
}

std::string ThirstText::textFor(float value) const {
    return std::string("Thirst : ") + std::to_string(static_cast<long>(std::lrint(value)));
}

void ThirstText::update() {
    if (everShown_ && shown_ == thirstGui) {
        return;
    }
    if (Text* text = gameObject().getComponent<Text>()) {
        text->text = textFor(thirstGui);
        shown_ = thirstGui;
        everShown_ = true;
    }
}

}  // namespace fl
