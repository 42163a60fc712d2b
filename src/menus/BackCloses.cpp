/*
 * Polls for a back press on each update, and leaves both onBack and the object alone without one.
 */
#include "menus/BackCloses.h"

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

void BackCloses::update() {
    if (!engine().input().takeBack()) {
        return;
    }
    if (onBack.empty()) {
        gameObject().setActive(false);
    } else {
        onBack.invoke();
    }
}

}  // namespace fl
