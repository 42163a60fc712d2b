#include "player/SmoothMouseLook.h"

#include "platform/world/GameObject.h"

namespace fl {

void SmoothMouseLook::lateUpdate() {
    transform().setLocalRotation(originalRotation);
}

}  // namespace fl
