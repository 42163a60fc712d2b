/*
 * Formats the saved cash once per frame and writes it to whichever of the two labels is set.
 */
#include "mission/ShowScore.h"

#include <string>

#include "core/GameConfiguration.h"

namespace fl {

void ShowScore::update() {
    const std::string cash = std::to_string(GameConfiguration::getTotalCash());
    for (const Handle<Text>* label : {&MenuScore, &GunScore}) {
        if (Text* text = label->get()) {
            text->text = cash;
        }
    }
}

}  // namespace fl
