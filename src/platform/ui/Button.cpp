#include "platform/ui/Button.h"

#include "platform/world/Transform.h"

namespace fl {

namespace {

// A button under an object scaled to nothing is not on the screen.
bool scaledAway(const Transform& transform) {
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        if (!(t->localScale().x > 0.0f) || !(t->localScale().y > 0.0f)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Button::press() {
    if (!interactable || !isActiveAndEnabled() || scaledAway(transform())) {
        return false;
    }
    onClick.invoke();
    return true;
}

}  // namespace fl
