#pragma once

namespace fl {

// What soldiers hear of the player's current weapon. The player's weapon provides it; without one the
// player makes no noise.
class WeaponNoise {
  public:
    // Game time of the weapon's last shot.
    virtual double lastShotTime() const = 0;
    // A silenced weapon is not heard.
    virtual bool silentShots() const = 0;

  protected:
    ~WeaponNoise() = default;
};

}  // namespace fl
