/*
 * Formats hit points as a whole number for the screen, passing healthGui to the inherited show on
 * each update.
 */
#include "player/HealthText.h"

#include <cmath>

namespace fl {

void HealthText::describe(TypeBuilder<HealthText>& t) {
    t.field("healthGui", &HealthText::healthGui)
        .field("textColor", &HealthText::textColor)
        .field("showNegativeHP", &HealthText::showNegativeHP);
}

std::string HealthText::textFor(float value) const {
    // The test precedes rounding: with negatives hidden, -3.7 gives "0", and with them shown it
    // gives "-4". Ties round to even by default, so 2.5 gives "2".
    if (value < 0.0f && !showNegativeHP) {
        return "0";
    }
    return std::to_string(static_cast<long>(std::lrint(value)));
}

void HealthText::update() {
    show(healthGui);
}

}  // namespace fl
