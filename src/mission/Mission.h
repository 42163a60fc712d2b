#pragma once

#include "core/MissionEvents.h"

namespace fl {

class Component;

// The mission as the rest of the game reaches it (`MissionEvents::get()`): one desk, offered while the
// outcome controller or the wave manager lives, that hands each event to whichever of the two keeps it.
// It holds nothing itself.
class Mission final : public MissionEvents {
  public:
    // Called by the outcome controller and the wave manager when created and destroyed.
    static void join(Component& owner);
    static void leave(const Component& owner);

    void soldierKilled(const SoldierKill& kill) override;
    bool missionRunning() const override;
    bool missionFailed() const override;
    std::optional<float> playerStartHealth() const override;
    void playerKilled() override;
    bool clockLeft() const override;
    void playerRespawned() override;
    void respawnShown(bool shown) override;
    void weaponPickedUp(int weaponNumber) override;
    void scopeShown(bool shown) override;
    void fireButtonsShown(bool shown) override;
    void giftBoxesShown(bool shown) override;
    void squadHealth(float fraction) override;
    void playerHudRestored() override;

  private:
    static Mission& desk();
    static void headShot();
    static void credit(const SoldierKill& kill);
};

}  // namespace fl
