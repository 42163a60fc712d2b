#pragma once

#include <string>

#include "core/DamageReceivers.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AI;
class Rigidbody;

// One body part of a soldier (head, chest, a limb) on the character layer. It scales the player's hits by
// the part's multiplier and marks the player's kill on the head for its reward, once per part.
class LocationDamage : public Component, public BodyPartDamageReceiver {
  public:
    static constexpr const char* kTypeName = "LocationDamage";
    static void describe(TypeBuilder<LocationDamage>& t);

    static constexpr float kHeadShotRange = 15.0f;

    void onEnabled() override;
    void onCollisionEnter(const Collision& collision) override;

    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, const GameObject* attacker,
                     bool isPlayer, bool isExplosion);
    void ApplyDamage(const SoldierHit& hit) override;
    bool receivesHits() const override;
    bool backstabPossible() const override;

  private:
    std::string headShot;  // clip; set on the head only

    Handle<AI> AIComponent;
    float damageMultiplier = 1.0f;
    float damageForce = 2.75f;
    bool headShotState = false;
    Handle<Rigidbody> thisRigidBody;

    bool headShotEarned(const SoldierHit& hit) const;
};

}  // namespace fl
