/*
 * Invokes the click listeners and reports whether the press counted.
 */
#include "platform/ui/Button.h"

namespace fl {

bool Button::press() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    onClick.invoke();
    return true;
}

}  // namespace fl
