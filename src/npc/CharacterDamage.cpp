/*
 * Takes the hits on a soldier, counts down its hit points and turns the last hit into a death.
 * ApplyDamage checks the amount, updates the displays, may provoke the AI and subtracts the
 * points; at zero it reports the death and picks how the body falls. Die swaps the soldier for a
 * posed copy of deadReplacement, while RagDollDie only sets ragdollActive and leaves it to the
 * next update to free the bodies and drop the gun. Both paths read the attack direction, attacker
 * position and explosion flag from fields, so these must be stored before a death begins.
 */
#include "npc/CharacterDamage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/Faction.h"
#include "core/GameConfiguration.h"
#include "core/GameMode.h"
#include "core/MissionEvents.h"
#include "core/PlayerSlot.h"
#include "core/SoundService.h"
#include "npc/AI.h"
#include "npc/NPCRegistry.h"
#include "npc/RemoveBody.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

// Both drop distances are measured along the soldier's forward direction, starting from the
// position of the held gun.
constexpr float kDropGunAhead = 0.45f;
constexpr float kDropRewardAhead = 1.8f;
constexpr float kPushCastRadius = 0.2f;
constexpr float kPushCastLength = 750.0f;
constexpr float kDeadBodyPush = 10.0f;
// Blasts are treated as coming from this far below the attacker's position, which tilts the push
// upward. For a body 3 away at the same height, the offset (3, 2.5) normalizes to about (0.77,
// 0.64), so much of the force lifts.
constexpr float kBlastLift = 2.5f;

// The shortest text that reads back as the same number: "70", "62.5", "-3.25".
std::string numberText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer marks the length. 32 characters are
    // enough for the shortest form of any float, including the nan and inf that validDamage may
    // log.
    return std::string(buffer, result.ptr);
}

// The player is whoever the main camera follows.
GameObject* playerObject() {
    const PlayerSlot* slot = PlayerSlot::get();
    return slot ? slot->playerObject() : nullptr;
}

PlayerDamageReceiver* playerReceiver() {
    GameObject* player = playerObject();
    return player ? player->getComponent<PlayerDamageReceiver>() : nullptr;
}

bool isInside(const GameObject& object, const GameObject& root) {
    return &object == &root || object.transform().isChildOf(root.transform());
}

}  // namespace

void CharacterDamage::describe(TypeBuilder<CharacterDamage>& t) {
    t.field("hitPoints", &CharacterDamage::hitPoints)
        .field("attackForce", &CharacterDamage::attackForce)
        .field("onDie", &CharacterDamage::onDie)
        .field("DamageText", &CharacterDamage::DamageText)
        .field("isHeliEnemy", &CharacterDamage::isHeliEnemy)
        .field("AIComponent", &CharacterDamage::AIComponent)
        .field("RemoveBodyComponent", &CharacterDamage::RemoveBodyComponent)
        .field("removeBody", &CharacterDamage::removeBody)
        .field("bodyStayTime", &CharacterDamage::bodyStayTime)
        .field("gunItem", &CharacterDamage::gunItem)
        .field("gunObj", &CharacterDamage::gunObj)
        .field("gunItemRotation", &CharacterDamage::gunItemRotation)
        .field("gunStayTime", &CharacterDamage::gunStayTime)
        .field("RewardItems", &CharacterDamage::RewardItems)
        .field("deadReplacement", &CharacterDamage::deadReplacement)
        .field("dieSound", &CharacterDamage::dieSound)
        .field("notParent", &CharacterDamage::notParent)
        .field("sloMoDeathChance", &CharacterDamage::sloMoDeathChance)
        .field("sloMoDeathTime", &CharacterDamage::sloMoDeathTime)
        .field("sloMoBackstab", &CharacterDamage::sloMoBackstab)
        .field("sloMoBackstabTime", &CharacterDamage::sloMoBackstabTime)
        .field("raymask", &CharacterDamage::raymask)
        .method("AiDie", &CharacterDamage::AiDie)
        .method("Die", &CharacterDamage::Die)
        .method("PlayDieSound", &CharacterDamage::PlayDieSound);
}

// Enabling takes the current hitPoints as the full amount, against which the squad bar and the
// retaliation threshold are measured. The bodies have to be collected before the closing update
// call, which makes them kinematic.
void CharacterDamage::onEnabled() {
    if (!RewardItems.empty()) {
        // The reward is drawn here, not at death, so dropGunAndReward only has to look at
        // RandomObjects. The empty check matters because there would be no valid index to draw.
        randoms = engine().random().range(0, static_cast<int>(RewardItems.size()));
        RandomObjects = RewardItems[static_cast<std::size_t>(randoms)];
    }
    if (!RemoveBodyComponent) {
        RemoveBodyComponent = Handle<RemoveBody>(gameObject().getComponent<RemoveBody>());
    }
    // The body's clock must not run while the soldier lives.
    if (removeBody && RemoveBodyComponent) {
        RemoveBodyComponent->setEnabled(false);
    }
    if (!AIComponent) {
        AIComponent = Handle<AI>(gameObject().getComponent<AI>());
    }
    if (AI* brain = AIComponent.get()) {
        brain->attachHealth(*this);
    }
    initialHitPoints = hitPoints;
    // Clearing first keeps a second enabling from listing each body twice, which would double the
    // blast impulses in ApplyForce.
    bodies.clear();
    for (Rigidbody* body : gameObject().getComponentsInChildren<Rigidbody>(true)) {
        bodies.emplace_back(body);
    }
    // Set the parts up for animation now, so a soldier killed in its first frame still goes limp.
    update();
}

// Packs loose arguments into a SoldierHit for the other overload. The head shot fields are not set
// here, so they keep whatever defaults SoldierHit gives them.
void CharacterDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos,
                                  const GameObject* attacker, bool isPlayer, bool isExplosion,
                                  Rigidbody* hitBody, float bodyForce, bool isMissile) {
    SoldierHit hit;
    hit.damage = damage;
    hit.attackDir = attackDir;
    hit.attackerPos = attackerPos;
    hit.attacker = attacker;
    hit.isPlayer = isPlayer;
    hit.isExplosion = isExplosion;
    hit.hitBody = hitBody;
    hit.bodyForce = bodyForce;
    hit.isMissile = isMissile;
    ApplyDamage(hit);
}

// A soldier without an AI is judged by hit points alone. With one, the brain must also be enabled,
// so stopBrain(true) ends this as well.
bool CharacterDamage::receivesHits() const {
    const AI* brain = AIComponent.get();
    return hitPoints > 0.0f && (brain == nullptr || brain->enabled());
}

// NaN has to be stopped here: it would pass into hitPoints, where no comparison with zero is ever
// true again, and the soldier could not die. A negative amount would heal. Zero is allowed.
bool CharacterDamage::validDamage(float damage) const {
    if (std::isfinite(damage) && damage >= 0.0f) {
        return true;
    }
    engine().log().warning(gameObject().name() + ": damage " + numberText(damage) +
                           " is not a finite amount of at least 0; the hit is ignored");
    return false;
}

void CharacterDamage::ApplyDamage(const SoldierHit& hit) {
    float damage = hit.damage;
    if (!validDamage(damage)) {
        return;
    }
    updateSquadBar(damage);
    // A soldier already at zero goes no further, which keeps one death from being reported and
    // paid for twice.
    if (hitPoints <= 0.0f) {
        return;
    }
    showDamageText(hitPoints - damage);
    // Anything but a missile does the fixed kHeliHitDamage to a helicopter enemy, however strong
    // the weapon; a missile keeps its own damage.
    if (isHeliEnemy && !hit.isMissile) {
        damage = kHeliHitDamage;
    }
    if (hit.attacker != nullptr && !hit.isExplosion) {
        // This runs before the points are taken, so the threshold is tested against the state
        // before this hit. The hit that first brings the soldier below it does not provoke; a
        // later one can.
        retaliate(hit.attacker, hit.isPlayer);
    }
    takeHitPoints(damage);
    // Copied into fields because ApplyForce reads them after a wait, when the hit reference may no
    // longer be valid.
    attackDir2 = hit.attackDir;
    attackerPos2 = hit.attackerPos;
    explosionCheck = hit.isExplosion;
    if (AI* brain = AIComponent.get()) {
        brain->tookHitAt(engine().time().timeSinceSceneLoad());
    }
    if (hitPoints > 0.0f) {
        return;
    }
    // The report comes before the body changes, since Die may hand this soldier's object over for
    // destruction. A deadReplacement takes precedence over a ragdoll.
    reportDeath(hit);
    if (!hasRagdoll() || deadReplacement) {
        Die();
    } else if (ragdollActive) {
        engine().log().info("DeadReplacement Else ");
        startRoutine(ApplyForce(Handle<Rigidbody>(hit.hitBody), hit.bodyForce), "ApplyForce");
    } else {
        RagDollDie(hit.hitBody, hit.bodyForce);
    }
}

// Runs before the points are taken, so the damage is subtracted here: with 100 at the start, 60
// left and a hit of 15, the bar gets 0.45. The last condition also guards the division.
void CharacterDamage::updateSquadBar(float damage) const {
    const AI* brain = AIComponent.get();
    if (brain == nullptr || brain->factionNumber() != static_cast<int>(Faction::PlayerSide) ||
        GameConfiguration::GetGameMode() != GameMode::Missions || initialHitPoints <= 0.0f) {
        return;
    }
    MissionEvents::get().squadHealth((hitPoints - damage) / initialHitPoints);
}

void CharacterDamage::showDamageText(float remaining) const {
    GameObject* holder = DamageText.get();
    if (holder == nullptr) {
        return;
    }
    if (Text* text = holder->getComponentInChildren<Text>(true)) {
        text->text = numberText(remaining);
    }
    holder->setActive(true);
}

// Turns the AI on whoever shot it, unless it was already provoked, already hunts the player or is
// still too healthy. The test for a positive initialHitPoints must stand before the division.
void CharacterDamage::retaliate(const GameObject* attacker, bool isPlayer) const {
    AI* brain = AIComponent.get();
    if (brain == nullptr || brain->wasProvoked() || brain->huntsPlayer() || initialHitPoints <= 0.0f ||
        hitPoints / initialHitPoints >= kRetaliateBelow) {
        return;
    }
    if (!isPlayer) {
        // The search goes up through the parents, so the attacker may be a part of the shooter
        // rather than its root. A shooter of the same faction is ignored.
        AI* shooter = attacker->getComponentInParent<AI>();
        if (shooter != nullptr && shooter->factionNumber() != brain->factionNumber()) {
            brain->retaliateAgainst(*shooter);
        }
        return;
    }
    if (brain->ignoresFriendlyFire()) {
        return;
    }
    GameObject* player = playerObject();
    brain->retaliateAgainstPlayer(player, player ? brain->player().eyeHeight() : 0.0f);
}

// The plain damage is tested first: if it kills by itself, the points are set to exactly 0 and the
// backstab rule is not consulted. With 40 left, a hit of 50 gives 0, not -10.
void CharacterDamage::takeHitPoints(float damage) {
    const float remaining = hitPoints - damage;
    if (remaining <= 0.0f) {
        hitPoints = 0.0f;
        return;
    }
    const AI* brain = AIComponent.get();
    PlayerDamageReceiver* player = playerReceiver();
    // A backstab needs the player behind the soldier with a melee weapon in hand. The multiplied
    // damage may take hitPoints below zero, which ApplyDamage treats as dead just like 0.
    if (brain != nullptr && brain->playerBehind() && player != nullptr && player->meleeWeaponHeld()) {
        hitPoints -= kBackstabFactor * damage;
        if (sloMoBackstab) {
            player->ActivateBulletTime(sloMoBackstabTime);
        }
        return;
    }
    hitPoints = remaining;
}

// The death event runs while the killing hit is known, so the mission hears of the kill with it.
void CharacterDamage::reportDeath(const SoldierHit& hit) {
    if (hit.headShot) {
        payHeadShot(hit);
    }
    // The pointer refers to the caller's hit and is valid only during invoke. Clearing it
    // afterwards keeps a later AiDie from reading a hit that is gone.
    killingHit_ = &hit;
    onDie.invoke();
    killingHit_ = nullptr;
    const bool isPlayer = hit.isPlayer;
    if (const AI* brain = AIComponent.get()) {
        if (AudioSource* voice = brain->voice()) {
            voice->stop();
        }
    }
    // A chance of 0 never slows the game, even on a draw of exactly 0.
    if (isPlayer && sloMoDeathChance > 0.0f && engine().random().value() <= sloMoDeathChance) {
        if (PlayerDamageReceiver* player = playerReceiver()) {
            player->ActivateBulletTime(sloMoDeathTime);
        }
    }
}

// A head the player took pays at once, before the mission hears of the kill.
void CharacterDamage::payHeadShot(const SoldierHit& hit) const {
    if (!hit.headShotSound.empty()) {
        SoundService::get().PlaySound(hit.headShotSound);
    }
    GameConfiguration::setTotalCash(GameConfiguration::getTotalCash() + kHeadShotCoins);
}

// Run while reportDeath invokes onDie, this finds the killing hit and passes on its attacker and
// head shot. Called at any other time, it reports the faction with the remaining fields at their
// defaults.
void CharacterDamage::AiDie(int factionNo) {
    SoldierKill kill;
    kill.faction = factionNo;
    if (const SoldierHit* hit = killingHit_) {
        kill.hit = hit;
        kill.headshot = hit->headShot;
        kill.attacker = hit->attacker;
    }
    MissionEvents::get().soldierKilled(kill);
}

void CharacterDamage::PlayDieSound(std::string clip) {
    if (!clip.empty()) {
        SoundService::get().PlaySound(clip);
    }
}

// The dead are no longer anyone's target.
void CharacterDamage::leaveRegistry() {
    AI* brain = AIComponent.get();
    if (NPCRegistry* registry = brain ? NPCRegistry::of(world()) : nullptr) {
        registry->UnregisterNPC(brain);
    }
}

// With switchOff false, the routines and the walking stop but the components stay enabled. With it
// true, agent and brain are disabled too, and receivesHits then returns false.
void CharacterDamage::stopBrain(bool switchOff) const {
    AI* brain = AIComponent.get();
    if (brain == nullptr) {
        return;
    }
    brain->stopAllRoutines();
    if (NavMeshAgent* navigation = brain->navigation()) {
        navigation->stop();
        if (switchOff) {
            navigation->setEnabled(false);
        }
    }
    if (switchOff) {
        brain->setEnabled(false);
    }
}

// The order matters: the new body is spawned and posed from the soldier's own transforms, so the
// soldier may be destroyed only at the very end.
void CharacterDamage::Die() {
    PlayDieSound(dieSound);
    leaveRegistry();
    // Without a dead body to become, the soldier stays where it fell, switched off so that nobody keeps
    // fighting it.
    stopBrain(true);
    const GameObject* source = deadReplacement.get();
    if (source == nullptr) {
        engine().log().info(gameObject().name() + " has no dead replacement" +
                            (hasRagdoll() ? "" : " and no ragdoll") + ": the body stays where it fell");
        return;
    }
    engine().log().info("AI is dead");
    GameObject* body = world().spawn(*source, transform().position(), transform().rotation());
    dead = Handle<GameObject>(body);
    // From here on the handle names the remover on the new body, so that the countdown runs on the
    // corpse and not on the soldier about to go.
    RemoveBodyComponent = Handle<RemoveBody>(body->getComponent<RemoveBody>());
    CopyTransformsRecurse(transform(), body->transform());
    ignorePlayer(*body);
    pushDeadBody(*body);
    startBodyRemoval(RemoveBodyComponent.get());
    Transform* parent = transform().parent();
    // With notParent set, the parent object is the one destroyed; a soldier without a parent is
    // destroyed itself.
    world().destroy(notParent && parent != nullptr ? parent->gameObject() : gameObject());
}

// Tries first to push the part the shot would strike, by sweeping a sphere from the attacker along
// the attack direction. If that finds no part of the new body, an explosion pushes every part away
// and any other attack pushes only the part named "Chest".
void CharacterDamage::pushDeadBody(GameObject& body) {
    PhysicsSystem& physics = engine().physics();
    const Vector3 direction = attackDir2.normalized();
    if (direction.sqrLength() > 0.0f && attackDir2.x != 0.0f) {
        for (const RaycastHit& hit :
             physics.sphereCastAll(attackerPos2, kPushCastRadius, direction, kPushCastLength,
                                   static_cast<std::uint32_t>(raymask))) {
            // The dying soldier's own parts are still in the world until the frame ends.
            if (hit.rigidbody != nullptr && isInside(hit.gameObject(), body)) {
                // The direction is not normalized here, so its length scales the impulse: length 1
                // gives 10, length 2 gives 20. Returning at once keeps the push to a single part
                // and skips the fallback below.
                hit.rigidbody->addForce(attackDir2 * kDeadBodyPush, ForceMode::Impulse);
                return;
            }
        }
    }
    const Vector3 at = transform().position();
    for (Rigidbody* part : body.getComponentsInChildren<Rigidbody>()) {
        if (explosionCheck) {
            const Vector3 away = (at - (attackerPos2 - Vector3::up() * kBlastLift)).normalized();
            part->addForce(away * engine().random().range(4.5f, 7.5f), ForceMode::Impulse);
        } else if (part->gameObject().name() == "Chest") {
            part->addForce((at - attackerPos2).normalized() * kDeadBodyPush, ForceMode::Impulse);
        }
    }
}

void CharacterDamage::startBodyRemoval(RemoveBody* remover) const {
    if (remover == nullptr) {
        return;
    }
    if (removeBody) {
        remover->startCountdown(bodyStayTime);
    } else {
        remover->setEnabled(false);
    }
}

// Only marks the ragdoll as wanted; the bodies stay kinematic until update calls goLimp. stopBrain
// stops the AI's routines, not the ApplyForce routine started on this component.
void CharacterDamage::RagDollDie(Rigidbody* hitBody, float bodyForce) {
    PlayDieSound(dieSound);
    leaveRegistry();
    ragdollActive = true;
    stopBrain(true);
    startRoutine(ApplyForce(Handle<Rigidbody>(hitBody), bodyForce), "ApplyForce");
    startBodyRemoval(RemoveBodyComponent.get());
}

Routine CharacterDamage::ApplyForce(Handle<Rigidbody> body, float) {
    // The push is delayed because a kinematic body does not react to forces, and update has yet to
    // release the bodies.
    co_await waitSeconds(0.02);
    // The handle is tested after the wait because the body may have been destroyed meanwhile. A
    // kill with no hit body falls through to the blast push on all parts, even if it was no
    // explosion.
    if (!explosionCheck && body) {
        body->addForce(attackDir2 * attackForce, ForceMode::Impulse);
        co_return;
    }
    const Vector3 away = (transform().position() - (attackerPos2 - Vector3::up() * kBlastLift)).normalized();
    for (const Handle<Rigidbody>& part : bodies) {
        if (Rigidbody* rigid = part.get()) {
            rigid->addForce(away * engine().random().range(2.5f, 4.5f), ForceMode::Impulse);
        }
    }
}

// Poses the copy like the original by matching children by name. A parent is set before its
// children, because moving it later would carry them off their world positions. The first match
// wins, and a child without a match keeps its place relative to its parent, along with everything
// under it.
void CharacterDamage::CopyTransformsRecurse(const Transform& src, Transform& dst) {
    dst.setPosition(src.position());
    dst.setRotation(src.rotation());
    for (Transform* child : dst.children()) {
        for (const Transform* match : src.children()) {
            if (match->gameObject().name() == child->gameObject().name()) {
                CopyTransformsRecurse(*match, *child);
                break;
            }
        }
    }
}

// ragdollActive says what is wanted and ragdollState whether the bodies are set up for animation.
// Work is done only when both are false or both are true, and each branch flips ragdollState, so a
// switch happens once and not every frame.
void CharacterDamage::update() {
    if (!hasRagdoll()) {
        return;
    }
    if (!ragdollActive && !ragdollState) {
        setBodiesKinematic(true);
        if (GameObject* gun = gunObj.get()) {
            gun->setActive(true);
        }
        // A copy left from an earlier drop is removed when the soldier gets its held gun back.
        if (GameObject* copy = gunInst.get()) {
            world().destroy(*copy);
        }
        ragdollState = true;
    } else if (ragdollActive && ragdollState) {
        goLimp();
        ragdollState = false;
    }
}

void CharacterDamage::setBodiesKinematic(bool kinematic) const {
    for (const Handle<Rigidbody>& part : bodies) {
        if (Rigidbody* rigid = part.get()) {
            rigid->setKinematic(kinematic);
        }
    }
}

void CharacterDamage::goLimp() {
    // The collisions are switched off before the bodies are released, so that the loose parts do
    // not knock against the player.
    ignorePlayer(gameObject());
    setBodiesKinematic(false);
    dropGunAndReward();
}

void CharacterDamage::ignorePlayer(GameObject& body) const {
    GameObject* player = playerObject();
    if (player == nullptr || !player->activeInHierarchy()) {
        return;
    }
    PhysicsSystem& physics = engine().physics();
    for (Collider* capsule : player->getComponents<CapsuleCollider>()) {
        for (Collider* part : body.getComponentsInChildren<Collider>(true)) {
            physics.ignoreCollision(*part, *capsule);
        }
    }
}

// Everything depends on the held gun, since dropped copies start from its position: without gunObj
// neither a gun nor a reward falls. It is hidden first, but its transform still serves dropCopy.
void CharacterDamage::dropGunAndReward() {
    GameObject* held = gunObj.get();
    if (held == nullptr) {
        return;
    }
    held->setActive(false);
    if (const GameObject* source = gunItem.get()) {
        GameObject* gun = dropCopy(*source, kDropGunAhead);
        // Multiplying on the right turns the gun about its own axes, whichever way it was held.
        gun->transform().setRotation(gun->transform().rotation() * Quaternion::fromEuler(gunItemRotation));
        // A stay time of 0 or less sends no message, so no removal is requested for the gun here.
        if (gunStayTime > 0.0f) {
            gun->sendMessage("DestroyWeapon", gunStayTime);
        }
    } else {
        engine().log().info(gameObject().name() + " has no gun pickup to drop");
    }
    if (const GameObject* reward = RandomObjects.get()) {
        dropCopy(*reward, kDropRewardAhead);
        return;
    }
    if (RewardItems.empty()) {
        engine().log().info(gameObject().name() + " has no reward items to drop");
    }
    // Without a reward the step that places it moves the dropped gun on instead.
    if (GameObject* gun = gunInst.get()) {
        gun->transform().setPosition(gun->transform().position() + transform().forward() * kDropRewardAhead);
    }
}

// gunObj must be set, which dropGunAndReward checks before calling. gunInst is overwritten by each
// call, so after a reward it names the reward and no longer the gun.
GameObject* CharacterDamage::dropCopy(const GameObject& source, float ahead) {
    const Transform& held = gunObj->transform();
    GameObject* copy = world().spawn(source, held.position(), held.rotation());
    gunInst = Handle<GameObject>(copy);
    PhysicsSystem& physics = engine().physics();
    if (const AI* brain = AIComponent.get()) {
        // The copy appears where the soldier held its gun, close to its own colliders. Ignoring
        // each pair keeps physics from pushing the two apart.
        for (Collider* mine : copy->getComponentsInChildren<Collider>(true)) {
            for (Collider* part : brain->gameObject().getComponentsInChildren<Collider>(true)) {
                physics.ignoreCollision(*mine, *part);
            }
        }
    }
    copy->transform().setPosition(copy->transform().position() + transform().forward() * ahead);
    return copy;
}

}  // namespace fl
