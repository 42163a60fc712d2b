#pragma once

#include "platform/math/Vector3.h"

namespace fl {

class GameObject;
class Transform;

// A thrown or shot projectile as it leaves the player: the copy of pool slot `slot`, placed `forward`
// metres ahead of the camera and turned as it is, still, then pushed along `direction` with `impulse`. A
// grenade's fuse is set by how long the throw was held (`fireHoldMult`, 0 … 1). None, with a log line,
// when the slot gives nothing.
GameObject* launchFromPool(int slot, const Transform& camera, float forward, const Vector3& direction, float impulse,
                           float fireHoldMult);

}  // namespace fl
