/*
 * Takes one cursor hold when the component is enabled and gives it back when disabled or
 * destroyed; `held_` keeps take and release paired.
 */
#include "platform/input/FreeCursor.h"

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"

namespace fl {

void FreeCursor::onEnabled() {
    if (!held_) {
        held_ = true;
        engine().input().holdCursorFree();
    }
}

void FreeCursor::onDisabled() {
    release();
}

void FreeCursor::onDestroyed() {
    release();
}

void FreeCursor::release() {
    if (held_) {
        held_ = false;
        engine().input().releaseCursorHold();
    }
}

}  // namespace fl
