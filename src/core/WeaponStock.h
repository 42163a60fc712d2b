#pragma once

namespace fl {

class GameObject;

// One of the player's weapons as pickups and the mission's counters see it: its number, its rounds and
// whether the player owns it.
class WeaponStock {
  public:
    virtual int number() const = 0;
    virtual GameObject& object() const = 0;
    // Rounds in the magazine, and spare rounds (a thrown weapon's whole supply).
    virtual int loadedRounds() const = 0;
    virtual int spareRounds() const = 0;
    virtual int maxSpareRounds() const = 0;
    virtual void setLoadedRounds(int rounds) = 0;
    virtual void setSpareRounds(int rounds) = 0;
    // Adds spare rounds up to the most it carries; false when they did not all fit.
    virtual bool refill(int rounds) = 0;
    // A weapon with a magazine of its own, or one that never reloads, is not owned by being refilled.
    virtual bool ownedByRefill() const = 0;
    virtual bool owned() const = 0;
    virtual bool inCycle() const = 0;
    // Owned, and whether switching through the weapons stops at it.
    virtual void setOwned(bool owned, bool inCycle) = 0;

  protected:
    ~WeaponStock() = default;
};

// The player's weapon holder as the rest of the game asks it: the weapon in hand, a weapon by its
// number, and a switch.
class WeaponInventory {
  public:
    virtual GameObject& holderObject() const = 0;
    virtual WeaponStock* inHand() const = 0;
    // The weapon numbered `number`, or at `index` in the holder's order; none when there is no such one.
    virtual WeaponStock* stockOf(int number) const = 0;
    virtual WeaponStock* stockAt(int index) const = 0;
    virtual void switchTo(int number) = 0;
    // Counts the owned weapons again after one changed hands.
    virtual void recount() = 0;

  protected:
    ~WeaponInventory() = default;
};

}  // namespace fl
