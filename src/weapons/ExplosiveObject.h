#pragma once

#include "core/DamageReceivers.h"
#include "platform/scene/TypeInfo.h"
#include "platform/time/Routine.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;
class Collider;

// Anything that blows up once its toughness is used up: a barrel, a thrown grenade, a missile. The blast
// hurts every collider within `radius` by its distance (full at the centre, nothing at the edge), pushes
// bodies, sets off other explosives, then the object is removed (a scene object) or reset and handed back
// to the pool (`objectPoolIndex` above 0).
class ExplosiveObject : public Component, public PropDamageReceiver {
  public:
    static constexpr const char* kTypeName = "ExplosiveObject";
    static void describe(TypeBuilder<ExplosiveObject>& t);

    void onCreated() override;

    void ApplyDamage(float damage) override;
    Routine Detonate();
    Routine DetectDestroyed();
    void ResetExplosiveObject();

    bool detonated() const { return detonated_; }
    float hitPoints() const { return hitPoints_; }
    // The fuse or a missile's strike: no toughness left, and the detonation starts unless it has.
    void setOff();

  private:
    void blast();
    void hurt(Collider& target, float amount);
    bool hiddenFrom(const Collider& target) const;
    void showModel(bool shown);

    float hitPoints_ = 100.0f;
    float explosionDamage = 200.0f;
    float damageDelay = 0.2f;
    float blastForce = 15.0f;
    float radius = 7.0f;
    int blastMask = 0;
    int objectPoolIndex = 0;
    bool isMissile = false;
    // A wall between the blast and a target shields it (thrown grenades); off, the blast reaches through.
    bool blockedByWalls = false;
    float initialHitPoints_ = 100.0f;
    bool detonated_ = false;
    bool audioPlayed_ = false;
    Handle<AudioSource> aSource_;
};

}  // namespace fl
