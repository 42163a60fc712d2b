#pragma once

#include "platform/math/Vector3.h"
#include "platform/world/Handle.h"

namespace fl {

class CapsuleCollider;
class GameObject;
class PlayerStance;
class WeaponNoise;

// What a soldier knows of the player: where they stand, how tall they are and what their walker and
// weapon let it see and hear. Everything reads as "no player" once the player object is gone.
class PlayerTracking {
  public:
    // The player the main camera follows; false when there is none yet.
    bool find();
    bool found() const { return player_.get() != nullptr; }

    GameObject* object() const { return player_.get(); }
    Vector3 position() const;
    // The height of the player's capsule (it shrinks when they crouch); 2 m when they have none.
    float capsuleHeight() const;
    // Where a soldier looks and aims at the player: a quarter of the capsule above their origin.
    float eyeHeight() const { return 0.25f * capsuleHeight(); }
    CapsuleCollider* capsule() const;

    bool crouched() const;
    bool prone() const;
    bool running() const;
    float leanAmount() const;
    GameObject* leanObject() const;
    double dropTime() const;
    // Seconds since the current weapon's last unsilenced shot; a very long time when it is silent.
    double secondsSinceLoudShot() const;

    // Whether `object` is the player's body or their lean collider, or part of either.
    bool isPlayerPart(const GameObject& object) const;

  private:
    const PlayerStance* stance() const;
    const WeaponNoise* weapon() const;

    Handle<GameObject> player_;
};

}  // namespace fl
