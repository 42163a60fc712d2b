/*
 * Declares the component that owns one soldier's hit points, along with the settings and helpers
 * for its death. Hits arrive as a SoldierHit, or as loose arguments through the longer overload. A
 * body part's LocationDamage forwards its hits here already scaled and marked, and reads isDead()
 * around the call to learn whether that hit killed. NPCSpawner polls isDead() too, to free the
 * dead soldier's place.
 */
#pragma once

#include <string>
#include <vector>

#include "core/DamageReceivers.h"
#include "core/HitRouting.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Event.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AI;
class RemoveBody;
class Rigidbody;

// A soldier's hit points, its reaction to being hurt and its death: the death is announced once through
// `onDie` (bound in scene data to `AiDie`), then the soldier becomes a dead body — a prepared dead
// replacement, or its own body parts falling as a ragdoll that drops its gun and a reward.
class CharacterDamage : public Component, public SoldierDamageReceiver {
  public:
    static constexpr const char* kTypeName = "CharacterDamage";
    static void describe(TypeBuilder<CharacterDamage>& t);

    static constexpr float kHeliHitDamage = 7.0f;
    static constexpr float kRetaliateBelow = 0.65f;
    static constexpr float kBackstabFactor = 32.0f;
    static constexpr int kHeadShotCoins = 50;

    void onEnabled() override;
    void update() override;

    void ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, const GameObject* attacker,
                     bool isPlayer, bool isExplosion, Rigidbody* hitBody = nullptr, float bodyForce = 0.0f,
                     bool isMissile = false);
    void ApplyDamage(const SoldierHit& hit) override;
    // NPCAttack::hurtSoldier asks this after its shot has been applied, and turns the victim on
    // the shooter only when the answer is true.
    bool receivesHits() const override;

    void AiDie(int factionNo);
    void Die();
    void RagDollDie(Rigidbody* hitBody, float bodyForce);
    // Takes a handle where RagDollDie takes a raw pointer: a handle reads as none once its object
    // is destroyed, which matters if the routine resumes after the body is gone.
    Routine ApplyForce(Handle<Rigidbody> body, float force);
    void PlayDieSound(std::string clip);
    static void CopyTransformsRecurse(const Transform& src, Transform& dst);

    // Death has no flag of its own; it is read from the hit points, and exactly zero counts as
    // dead. LocationDamage compares this before and after ApplyDamage, so hit points must be
    // lowered before that call returns or the head shot goes unmarked.
    bool isDead() const { return hitPoints <= 0.0f; }
    float remainingHitPoints() const { return hitPoints; }
    // One body is not enough for a ragdoll. The size counts entries, including handles whose
    // object is already gone.
    bool hasRagdoll() const { return bodies.size() >= 2; }

  private:
    float hitPoints = 100.0f;
    float initialHitPoints = 100.0f;
    float attackForce = 2.75f;
    Event onDie;
    Handle<GameObject> DamageText;
    bool isHeliEnemy = false;
    Handle<AI> AIComponent;
    Handle<RemoveBody> RemoveBodyComponent;
    bool removeBody = false;
    float bodyStayTime = 15.0f;
    Handle<GameObject> gunItem;
    Handle<GameObject> gunObj;
    Handle<GameObject> gunInst;
    Vector3 gunItemRotation{0.0f, 180.0f, 180.0f};
    float gunStayTime = -1.0f;
    std::vector<Handle<GameObject>> RewardItems;
    int randoms = -1;
    Handle<GameObject> RandomObjects;
    std::vector<Handle<Rigidbody>> bodies;
    bool ragdollActive = false;
    bool ragdollState = false;
    Handle<GameObject> deadReplacement;
    Handle<GameObject> dead;
    std::string dieSound;
    bool notParent = false;
    float sloMoDeathChance = 0.0f;
    float sloMoDeathTime = 0.9f;
    bool sloMoBackstab = true;
    float sloMoBackstabTime = 0.9f;
    Vector3 attackerPos2;
    Vector3 attackDir2;
    bool explosionCheck = false;
    // A bit mask, not a layer number: for a layer numbered 3 it would be 8.
    int raymask = 1 << kCharacterLayer;

    bool validDamage(float damage) const;
    void updateSquadBar(float damage) const;
    void showDamageText(float remaining) const;
    void retaliate(const GameObject* attacker, bool isPlayer) const;
    void takeHitPoints(float damage);
    void reportDeath(const SoldierHit& hit);
    void payHeadShot(const SoldierHit& hit) const;
    void stopBrain(bool switchOff) const;
    void leaveRegistry();
    void pushDeadBody(GameObject& body);
    void setBodiesKinematic(bool kinematic) const;
    void goLimp();
    void dropGunAndReward();
    GameObject* dropCopy(const GameObject& source, float ahead);
    void ignorePlayer(GameObject& body) const;
    void startBodyRemoval(RemoveBody* remover) const;

    // Not owned. LocationDamage passes a hit that lives on its own stack, so this pointer must not
    // be read after ApplyDamage has returned.
    const SoldierHit* killingHit_ = nullptr;  // while the death event runs
};

}  // namespace fl
