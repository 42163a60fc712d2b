#pragma once

#include <optional>

namespace fl {

class GameObject;
struct SoldierHit;

// A soldier's death, told to the mission once: the hit that killed, the side the soldier fought on (the
// number its death event carries), whether the player took its head and who made the hit (the weapon or
// the soldier that shot; none for a death nobody caused). `hit` and `attacker` are only valid for the
// length of the call.
struct SoldierKill {
    const SoldierHit* hit = nullptr;
    int faction = 0;
    bool headshot = false;
    const GameObject* attacker = nullptr;
};

// Whoever is credited with a kill: found on the attacker's object or one of its parents (the player above
// their weapon, a soldier above its gun). The mission hands every kill it counted back along the hit's
// attacker.
class KillCredit {
  public:
    virtual void creditKill(const SoldierKill& kill) = 0;

  protected:
    ~KillCredit() = default;
};

// What the rest of the game tells the mission and asks of it: kills, the player's death and respawn, the
// scope picture, the fire buttons and the squad member's health bar. The mission scene's controllers
// provide it; a scene without them plays on as a mission that runs and counts nothing.
class MissionEvents {
  public:
    // A soldier died: the one place a kill is counted, replaced and checked against the target.
    virtual void soldierKilled(const SoldierKill& kill) = 0;
    // No outcome yet: neither won nor lost.
    virtual bool missionRunning() const = 0;
    // Lost, or a failure reported (the player's death or the clock): soldiers stop fighting.
    virtual bool missionFailed() const = 0;

    // The player's hit points for the game mode; none when no mission decides them.
    virtual std::optional<float> playerStartHealth() const = 0;
    // The player's hit points ran out in a mission: it is lost, unless it was already decided.
    virtual void playerKilled() = 0;
    // Whether a player who dies now comes back: the mission clock still runs.
    virtual bool clockLeft() const = 0;
    // The player is back after a death: placed at a spawn point, the other side scores; the reborn picture
    // is shown until `respawnShown(false)`.
    virtual void playerRespawned() = 0;
    virtual void respawnShown(bool shown) = 0;

    // The player walked over weapon `weaponNumber`: the level's own pickup weapon is handed out with it.
    virtual void weaponPickedUp(int weaponNumber) = 0;
    virtual void scopeShown(bool shown) = 0;
    virtual void fireButtonsShown(bool shown) = 0;
    // The weapon gift's boxes, once one was taken.
    virtual void giftBoxesShown(bool shown) = 0;
    // The squad member's remaining health, 0 to 1.
    virtual void squadHealth(float fraction) = 0;
    // A panel over the mission closed: the player's interface, the minimap and the crosshair come back.
    virtual void playerHudRestored() = 0;

    // The mission of the running scene, else a stand-in that runs, counts nothing and shows nothing.
    static MissionEvents& get();

  protected:
    ~MissionEvents() = default;
};

}  // namespace fl
