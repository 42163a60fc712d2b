/*
 * Each update adds degreesPerSecond times the unscaled frame time to the object's local yaw.
 */
#include "shop/ModelTurntable.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/world/Transform.h"

namespace fl {

void ModelTurntable::describe(TypeBuilder<ModelTurntable>& t) {
    t.field("degreesPerSecond", &ModelTurntable::degreesPerSecond);
}

void ModelTurntable::update() {
    Vector3 angles = transform().localEulerAngles();
    // The remainder keeps the yaw under one full turn: 350 plus 15 becomes 5.
    angles.y = std::fmod(angles.y + degreesPerSecond * engine().time().unscaledDeltaTime(), 360.0f);
    transform().setLocalEulerAngles(angles);
}

}  // namespace fl
