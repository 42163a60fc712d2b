#pragma once

namespace fl {

class GameObject;

// What soldiers see of the player's body: whether they crouch, lie, run or lean, and how tall their capsule
// stands. The player's walker provides it; a player without one counts as standing still and upright.
class PlayerStance {
  public:
    virtual bool crouched() const = 0;
    virtual bool prone() const = 0;
    virtual bool running() const = 0;
    // Sideways lean, -1 (left) to 1 (right).
    virtual float leanAmount() const = 0;
    // The collider that leans out with the player; none when they cannot lean.
    virtual GameObject* leanObject() const = 0;
    // Game time the player last let go of a carried object.
    virtual double dropTime() const { return -10.0; }

  protected:
    ~PlayerStance() = default;
};

}  // namespace fl
