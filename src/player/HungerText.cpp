/*
 * Formats the hunger points as a labelled whole number, passing hungerGui to the inherited show on
 * each update.
 */
#include "player/HungerText.h"

#include <cmath>

namespace fl {

void HungerText::describe(TypeBuilder<HungerText>& t) {
    t.field("hungerGui", &HungerText::hungerGui).field("textColor", &HungerText::textColor);
}

std::string HungerText::textFor(float value) const {
    // Rounds to nearest rather than truncating, so 41.6 reads "Hunger : 42".
    return std::string("Hunger : ") + std::to_string(static_cast<long>(std::lrint(value)));
}

void HungerText::update() {
    show(hungerGui);
}

}  // namespace fl
