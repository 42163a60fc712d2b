/*
 * Each update hands thirstGui to the base's show, which calls textFor for the rounded label when
 * the number has changed.
 */
#include "player/ThirstText.h"

#include <cmath>

namespace fl {

void ThirstText::describe(TypeBuilder<ThirstText>& t) {
    t.field("thirstGui", &ThirstText::thirstGui).field("textColor", &ThirstText::textColor);
}

std::string ThirstText::textFor(float value) const {
    return std::string("Thirst : ") + std::to_string(static_cast<long>(std::lrint(value)));
}

void ThirstText::update() {
    show(thirstGui);
}

}  // namespace fl
