#pragma once

#include <string_view>

namespace fl {

class WeaponControl;

// The player's vitals as the input, the body and the camera see them: alive or not, zoomed, restarting,
// auto-fire, the crosshair, the weapon in hand and the player's own sounds. Found on the player object;
// without one the player counts as alive, unzoomed and silent.
class PlayerStatus {
  public:
    enum class Sound { Jump, CatchBreath, Gasp };

    virtual float currentHitPoints() const = 0;
    virtual bool isRestarting() const = 0;
    virtual bool isInvulnerable() const = 0;
    virtual bool isZoomed() const = 0;
    virtual void setZoomed(bool zoomed) = 0;
    virtual bool autoFireOn() const = 0;
    virtual void setCrosshairEnabled(bool enabled) = 0;
    // Whether the aim is on something other than a character, and which reticle shows.
    virtual void setCrosshairFlag(bool flag) = 0;
    virtual void showEnemyReticle(bool enemy) = 0;
    virtual WeaponControl* currentWeapon() = 0;
    virtual void playSound(Sound sound) = 0;

    // The controls the vitals act on themselves: zoom, use and slow motion.
    virtual void takeControls(bool zoomHold, bool useHold, bool bulletTimePress) = 0;
    // What the body reports, and the speed factor and run cancel the vitals set (slow motion, death).
    struct BodyState {
        bool holdingBreath = false, drowning = false, proneMove = false, hideWeapon = false;
        float moveSpeedMult = 1.0f;
        bool cancelSprint = false;
    };
    virtual void exchangeBody(BodyState& state) = 0;

  protected:
    ~PlayerStatus() = default;
};

}  // namespace fl
