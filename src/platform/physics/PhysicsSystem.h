#pragma once

#include "platform/EngineSystem.h"

namespace fl {

class Collider;

// The physics world of the running game.
class PhysicsSystem : public EngineSystem {
  public:
    // Called by colliders.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void colliderChanged(Collider& collider);
    void colliderGone(Collider& collider);
};

}  // namespace fl
