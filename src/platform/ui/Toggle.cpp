/*
 * Changes a toggle's state; a tap goes through setIsOn, which stores before calling listeners.
 */
#include "platform/ui/Toggle.h"

namespace fl {

void Toggle::setIsOn(bool on) {
    if (on == isOn) {
        return;
    }
    isOn = on;
    onValueChanged.invoke(isOn);
}

bool Toggle::tap() {
    if (!takesInput()) {
        return false;
    }
    setIsOn(!isOn);
    return true;
}

}  // namespace fl
