#pragma once

namespace fl {

class GameObject;

// What soldiers see of the player's body: whether they crouch, lie, run or lean, and how tall their capsule
// stands. The player's walker provides it; a player without one counts as standing still and upright.
class PlayerStance {
  public:
    virtual bool isCrouched() const = 0;
    virtual bool isProne() const = 0;
    // Running now, not merely asking to run.
    virtual bool isRunning() const = 0;
    // Sideways lean offset in metres, negative to the left; beyond 0.1 either way the player leans.
    virtual float leanAmount() const = 0;
    // The collider that leans out with the player; none when they cannot lean.
    virtual GameObject* leanObject() const = 0;
    // The body capsule's current height; it shrinks while crouched or prone.
    virtual float capsuleHeight() const = 0;
    // Game time the player last let go of a carried object.
    virtual double lastDropTime() const { return -10.0; }

  protected:
    ~PlayerStance() = default;
};

}  // namespace fl
