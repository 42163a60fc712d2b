#pragma once

#include <string_view>

#include "platform/math/Vector3.h"

namespace fl {

class GameObject;
class Rigidbody;

// What reaches a soldier when it is hurt: the amount in hit points, where the attack came from and who
// made it. `attacker` and `hitBody` are only valid for the length of the call.
struct SoldierHit {
    float damage = 0.0f;
    Vector3 attackDir;    // direction of the shot; zero when there is none
    Vector3 attackerPos;  // the point the attack came from
    const GameObject* attacker = nullptr;
    bool isPlayer = false;
    bool isExplosion = false;
    Rigidbody* hitBody = nullptr;  // the body part to push if the soldier dies as a ragdoll
    float bodyForce = 0.0f;
    bool isMissile = false;
    // Set by a head the player may take for its reward: the reward's sound. Paid if the hit kills.
    bool headShot = false;
    std::string_view headShotSound;
};

// The receiving side of the damage contract. Weapons, explosives, soldiers and hazards find these on the
// object they hit (by the hit object's layer) and call them directly; the features that implement them
// stay out of each other's headers.

// A soldier's own hit points (the whole character).
class SoldierDamageReceiver {
  public:
    virtual void ApplyDamage(const SoldierHit& hit) = 0;
    // False once the soldier's brain is switched off (dead, or a stand-in body): hits then do nothing.
    virtual bool receivesHits() const = 0;

  protected:
    ~SoldierDamageReceiver() = default;
};

// One body part's collider of a soldier (head, chest, limbs), with its multiplier.
class BodyPartDamageReceiver {
  public:
    virtual void ApplyDamage(const SoldierHit& hit) = 0;
    virtual bool receivesHits() const = 0;
    // The soldier is alive and its back is turned to the player: a melee weapon aimed here can backstab.
    virtual bool backstabPossible() const = 0;

  protected:
    ~BodyPartDamageReceiver() = default;
};

// The player: the only way to hurt them, and the hit marker shown after every hit they land.
class PlayerDamageReceiver {
  public:
    virtual void ApplyDamage(float damage, const GameObject* attacker, bool isMeleeAttack) = 0;
    virtual void UpdateHitTime() = 0;
    // Slow motion for `duration` game seconds (a backstab or a lucky kill); nothing while it is already on.
    virtual void ActivateBulletTime(float duration) = 0;
    // The weapon in hand is a melee weapon, swinging or able to: soldiers hit from behind by it are
    // backstabbed.
    virtual bool meleeWeaponHeld() const = 0;

  protected:
    ~PlayerDamageReceiver() = default;
};

// A prop or explosive that takes plain damage.
class PropDamageReceiver {
  public:
    virtual void ApplyDamage(float damage) = 0;

  protected:
    ~PropDamageReceiver() = default;
};

}  // namespace fl
