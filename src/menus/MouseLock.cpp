/*
 * Hides the pointer again on each update, undoing any showing in between.
 */
#include "menus/MouseLock.h"

#include "platform/Engine.h"

namespace fl {

void MouseLock::update() {
    engine().gui().setCursorVisible(false);
}

}  // namespace fl
