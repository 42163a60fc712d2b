/*
 * Passes the component's enabling and disabling on to the input system's touch controls, where
 * disabling also lifts held fingers.
 */
#include "platform/input/OnScreenControls.h"

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"

namespace fl {

void OnScreenControls::onEnabled() {
    engine().input().setTouchControlsEnabled(true);
}

void OnScreenControls::onDisabled() {
    engine().input().setTouchControlsEnabled(false);
}

}  // namespace fl
