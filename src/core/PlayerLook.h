#pragma once

#include "platform/math/Quaternion.h"

namespace fl {

// The player's look as the mission sets it when it places the player: the base heading the look turns
// from. The player's look component implements it; the mission finds it with getComponent<PlayerLook>().
class PlayerLook {
  public:
    virtual void setOriginalRotation(const Quaternion& rotation) = 0;

  protected:
    ~PlayerLook() = default;
};

}  // namespace fl
