#include "player/SmoothMouseLook.h"

#include "platform/GameObject.h"

namespace fl {

void SmoothMouseLook::lateUpdate() {
    transform().setLocalRotation(originalRotation);
}

}  // namespace fl
