#pragma once

namespace fl {

// What the player's body and camera ask of the weapon in hand: firing by itself at an enemy under the
// aim, the reload a run gives way to, and whether it lets the player zoom, jump zoomed or zoom running.
class WeaponControl {
  public:
    // One shot, under the weapon's own fire-rate and ammunition rules.
    virtual void Fire() = 0;
    // True when a reload could start now (not full, has spare rounds, not busy).
    virtual bool canReloadNow() const = 0;
    // Starts a reload when one can start; true when it did.
    virtual bool CheckForReload() = 0;
    virtual bool canZoom() const = 0;
    virtual bool canJumpZoom() const = 0;
    virtual bool canZoomWhileRunning() const = 0;
    virtual bool isMeleeActive() const = 0;
    // Lowers the weapon (swimming, climbing, carrying): a pull or throw under way is cancelled.
    virtual void CancelWeaponPull(bool lowering) = 0;

  protected:
    ~WeaponControl() = default;
};

}  // namespace fl
