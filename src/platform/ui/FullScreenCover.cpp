/*
 * Saves the pointer's lock and visibility on begin, overrides both on each hold and restores them
 * on end, with covering_ keeping these calls in step.
 */
#include "platform/ui/FullScreenCover.h"

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Gui.h"

namespace fl {

void FullScreenCover::begin(Engine& engine) {
    // A repeated begin would save the already freed pointer, and end would then restore the wrong
    // state.
    if (covering_) {
        return;
    }
    covering_ = true;
    cursorWasLocked_ = engine.input().cursorLocked();
    cursorWasVisible_ = engine.gui().cursorVisible();
    engine.input().setTouchControlsCovered(true);
}

void FullScreenCover::hold(Engine& engine) const {
    if (covering_) {
        engine.input().setCursorLocked(false);
        engine.gui().setCursorVisible(true);
    }
}

void FullScreenCover::end(Engine& engine) {
    if (!covering_) {
        return;
    }
    covering_ = false;
    engine.input().setTouchControlsCovered(false);
    engine.input().setCursorLocked(cursorWasLocked_);
    engine.gui().setCursorVisible(cursorWasVisible_);
}

}  // namespace fl
