#include "core/MissionEvents.h"

#include "core/ServiceSlot.h"

namespace fl {

namespace {

// A scene with no mission: it never ends, and there is nothing to count or show.
class NoMission final : public MissionEvents {
  public:
    void soldierKilled(const SoldierKill&) override {}
    bool missionRunning() const override { return true; }
    bool missionFailed() const override { return false; }
    // No value leaves the starting health to the caller.
    std::optional<float> playerStartHealth() const override { return std::nullopt; }
    void playerKilled() override {}
    bool clockLeft() const override { return false; }
    void playerRespawned() override {}
    void respawnShown(bool) override {}
    void weaponPickedUp(int) override {}
    void scopeShown(bool) override {}
    void fireButtonsShown(bool) override {}
    void giftBoxesShown(bool) override {}
    void squadHealth(float) override {}
    void playerHudRestored() override {}
};

}  // namespace

MissionEvents& MissionEvents::get() {
    if (MissionEvents* mission = ServiceSlot<MissionEvents>::get()) {
        return *mission;
    }
    static NoMission none;
    return none;
}

}  // namespace fl
