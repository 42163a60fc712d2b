#pragma once

namespace fl {

// What the player's aim ray asks of a character it lands on: whether it fights on the player's side, so
// the fire buttons hide instead of the enemy reticle showing. Found on the hit object or a parent.
class AimTarget {
  public:
    virtual bool isFriendOfPlayer() const = 0;

  protected:
    ~AimTarget() = default;
};

}  // namespace fl
