#pragma once

namespace fl {

// What soldiers hear of the player's current weapon. The player's weapon provides it; without one the
// player makes no noise.
class WeaponNoise {
  public:
    // Game seconds since the weapon last fired.
    virtual double secondsSinceLastShot() const = 0;
    // A silenced weapon is not heard.
    virtual bool isSilenced() const = 0;

  protected:
    ~WeaponNoise() = default;
};

}  // namespace fl
