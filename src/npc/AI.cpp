/*
 * Drives one soldier: it spawns, stands watch or patrols, notices targets by sight and hearing,
 * then turns, moves and shoots. SpawnNPC chooses an idle routine; each idle step passes through
 * thinkIdle, which starts AttackTarget when something is noticed and lets the idle routine wait
 * until the fight ends. The target, its AI handle and its eye height together describe whom the
 * soldier aims at. attackFinished is the lock between shooting and moving: while it is false,
 * TravelToPoint does nothing. Times are seconds since the scene was loaded, as now() gives them.
 */
#include "npc/AI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Faction.h"
#include "core/GameConfiguration.h"
#include "core/HitRouting.h"
#include "core/MissionEvents.h"
#include "npc/CharacterDamage.h"
#include "npc/NPCAttack.h"
#include "npc/NPCRegistry.h"
#include "npc/WaypointGroup.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DebugLines.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kTurnSpeed = 20.0f;
constexpr float kTurnSeconds = 2.0f;
constexpr float kHearingWindow = 2.0f;
constexpr float kDropQuietSeconds = 2.5f;
constexpr float kLeanNear = 2.0f;
constexpr float kLeanThreshold = 0.1f;
constexpr float kAcceleration = 60.0f;
constexpr float kCommandGap = 0.5f;
constexpr float kModelYawSpeed = 180.0f;
constexpr float kSameDestination = 0.5f;
constexpr float kSoundRange = 10.0f;

// The layers a soldier's sight and shots pass through: world props, blocking geometry, the player's body,
// soldiers' body parts and the player's lean collider.
constexpr Color kSightRayColor{0.9f, 0.9f, 0.9f, 1.0f};
constexpr double kSightRaySeconds = 0.3;  // one perception step
constexpr std::uint32_t kSearchMask = layerBit(kPropLayer) | layerBit(10) | layerBit(kPlayerLayer) |
                                      layerBit(kCharacterLayer) | layerBit(kLeanLayer);

const char* const kSpawnRoutine = "SpawnNPC";
const char* const kStandWatchRoutine = "StandWatch";
const char* const kPatrolRoutine = "Patrol";
const char* const kAttackRoutine = "AttackTarget";
const char* const kShootRoutine = "Shoot";
const char* const kRotateRoutine = "RotateTowards";

// Measured from +z towards +x: direction (0,0,1) gives 0 degrees and (1,0,0) gives 90.
float yawTowards(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * kRadToDeg;
}

Vector3 horizontal(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

// Lands on the goal without overshooting: from 10 to 15 in steps of 3 it gives 13, then 15.
float moveTowards(float current, float goal, float step) {
    if (std::abs(goal - current) <= step) {
        return goal;
    }
    return current + (goal > current ? step : -step);
}

}  // namespace

void AI::describe(TypeBuilder<AI>& t) {
    t.field("factionNum", &AI::factionNum)
        .field("IsFriend", &AI::IsFriend)
        .field("huntPlayer", &AI::huntPlayer)
        .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("idleYaw", &AI::idleYaw)
        .field("movingYaw", &AI::movingYaw)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("agent", &AI::agent)
        .field("CharacterDamageComponent", &AI::CharacterDamageComponent)
        .field("vocalFx", &AI::vocalFx)
        .field("pickNextDestDist", &AI::pickNextDestDist)
        .field("standWatch", &AI::standWatch)
        .field("patrolOnce", &AI::patrolOnce)
        .field("walkOnPatrol", &AI::walkOnPatrol)
        .field("waypointGroup", &AI::waypointGroup)
        .field("firstWaypoint", &AI::firstWaypoint)
        .field("followOnUse", &AI::followOnUse)
        .field("followPlayer", &AI::followPlayer)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("sneakRangeMod", &AI::sneakRangeMod)
        .field("shootAngle", &AI::shootAngle)
        .field("delayShootTime", &AI::delayShootTime)
        .field("shotDuration", &AI::shotDuration)
        .field("eyeHeight", &AI::eyeHeight)
        .field("footSteps", &AI::footSteps)
        .field("footStepVol", &AI::footStepVol)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("tauntSnds", &AI::tauntSnds)
        .field("tauntDelay", &AI::tauntDelay)
        .field("tauntChance", &AI::tauntChance)
        .field("tauntVol", &AI::tauntVol)
        .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
        .field("alertSnds", &AI::alertSnds)
        .field("alertVol", &AI::alertVol)
        .field("stayFx1", &AI::stayFx1)
        .field("stayFx2", &AI::stayFx2)
        .field("followFx1", &AI::followFx1)
        .field("followFx2", &AI::followFx2)
        .field("moveToFx1", &AI::moveToFx1)
        .field("moveToFx2", &AI::moveToFx2)
        .field("jokeFx", &AI::jokeFx)
        .field("jokeFx2", &AI::jokeFx2)
        .field("jokeActivate", &AI::jokeActivate)
        .field("vocalVol", &AI::vocalVol)
        .field("spawned", &AI::spawned)
        .method("CommandNPC", &AI::CommandNPC)
        .method("ChangeFaction", &AI::ChangeFaction)
        .method("StartSpawn", &AI::StartSpawn);
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void AI::onEnabled() {
    // The post that StandWatch returns to. Spawning on a patrol, GoToPosition and the stay command
    // move it later.
    startPosition = transform().position();
    timeout = 0.0;
    // Puts the last attack 16 seconds before the scene clock's zero, so the gap that
    // swapLeanTarget and fieldOfViewHides compare with kAlertSeconds starts at 16 or more.
    attackedTime = -16.0;
    searchMask = static_cast<int>(kSearchMask);
    // Sources are made just when the handle is empty, so enabling the soldier again reuses them
    // instead of adding more children.
    if (!vocalFx) {
        vocalFx = Handle<AudioSource>(makeSoundSource("Voice"));
    }
    if (!footstepsFx && !footSteps.empty()) {
        footstepsFx = Handle<AudioSource>(makeSoundSource("Footsteps"));
    }
    if (!agent) {
        agent = Handle<NavMeshAgent>(gameObject().getComponent<NavMeshAgent>());
    }
    if (!CharacterDamageComponent) {
        CharacterDamageComponent = Handle<CharacterDamage>(gameObject().getComponent<CharacterDamage>());
    }
    attack_ = Handle<NPCAttack>(gameObject().getComponent<NPCAttack>());
    // Rebuilt from empty, as enabling can happen more than once and would otherwise list each
    // collider twice.
    colliders_.clear();
    for (Collider* collider : gameObject().getComponentsInChildren<Collider>(true)) {
        colliders_.emplace_back(collider);
    }
    player_.find();
    attackRangeAmt = attackRange;
    AnimState = kIdleAnim;
    // With spawned set, enabling does not start the soldier; an explicit StartSpawn call has to do
    // it.
    if (!spawned) {
        StartSpawn();
    }
}

void AI::onStarted() {
    if (NPCRegistry* list = registry()) {
        list->RegisterNPC(*this);
    }
    player_.find();
    // At a chance of 0.25, a draw of 0.6 removes the soldier. A chance of 1 or more skips the draw
    // altogether. The soldier leaves the registry before its object is destroyed, so the list does
    // not keep a soldier that is going away.
    if (randomSpawnChance < 1.0f && engine().random().value() > randomSpawnChance) {
        if (NPCRegistry* list = registry()) {
            list->UnregisterNPC(this);
        }
        world().destroy(gameObject());
    }
}

void AI::patrolRoute(const GameObject* route) {
    huntPlayer = false;
    walkOnPatrol = true;
    waypointGroup = Handle<WaypointGroup>(route ? route->getComponent<WaypointGroup>() : nullptr);
}

void AI::onDisabled() {
    // A turn that is cut off does not reach the resets at the end of RotateTowards. If turning
    // stayed true, AttackTarget would not start another turn.
    turning = false;
    cancelRotate = false;
}

NPCRegistry* AI::registry() {
    // The lookup is repeated on each call until it succeeds, while the warning appears once.
    // Callers must accept null.
    if (!registry_) {
        registry_ = Handle<NPCRegistry>(NPCRegistry::of(world()));
        if (!registry_) {
            logOnce(warnedRegistry_, "AI: " + gameObject().name() + " finds no \"" +
                                         std::string(NPCRegistry::kObjectName) +
                                         "\"; it looks for targets by sight alone");
        }
    }
    return registry_.get();
}

void AI::StartSpawn() {
    // One spawn routine at a time: a spawner that starts it after the copy's own start replaces it.
    stopAllRoutines();
    // stopAllRoutines can end a turn or a shot halfway, before they reset their flags. An
    // attackFinished left at false would block both movement and firing.
    turning = false;
    attackFinished = true;
    startRoutine(SpawnNPC(), kSpawnRoutine);
}

Routine AI::SpawnNPC() {
    co_await waitSeconds(kSpawnWait);
    NavMeshAgent* nav = agent.get();
    if (nav == nullptr) {
        logOnce(warnedAgent_,
                "AI: " + gameObject().name() + " has no navigation agent; it stands watch where it is");
    } else {
        nav->setEnabled(false);
        nav->setEnabled(true);
        nav->setSpeed(runSpeed);
        nav->setAcceleration(kAcceleration);
        // The agent gets one more frame to land on the mesh. If it is still off, the routine ends
        // before any idle routine starts, and activity() reports None.
        if (!nav->isOnNavMesh()) {
            co_await nextFrame();
            if (!nav->isOnNavMesh()) {
                logOnce(warnedNavMesh_, kNoNavMeshMessage);
                co_return;
            }
        }
    }
    if (!hasValidFaction()) {
        logOnce(warnedFaction_, "AI: " + gameObject().name() + " has faction " + std::to_string(factionNum) +
                                    ", not 1, 2 or 3; it stands watch and targets no one");
    }
    spawnTime = now();
    startRoutine(PlayFootSteps(), "PlayFootSteps");
    // The model is turned apart from the body. When both are the same object this is left out,
    // because the model yaw would overwrite the turning done by RotateTowards.
    if (objectWithAnims && objectWithAnims.get() != &gameObject()) {
        startRoutine(UpdateModelYaw(), "UpdateModelYaw");
    }
    player_.find();
    // A hunter skips the idle routines. It is made an enemy, gets the player as target without
    // having to see or hear anything, and goes straight into AttackTarget.
    if (huntPlayer) {
        factionNum = static_cast<int>(Faction::Enemy);
        targetPlayer();
        lastVisibleTargetPosition = player_.position() + Vector3::up() * targetEyeHeight;
        startAttack();
        if (player_.found()) {
            TravelToPoint(player_.position());
        }
        co_return;
    }
    const WaypointGroup* group = waypointGroup.get();
    const std::vector<GameObject*> points = group ? group->livePoints() : std::vector<GameObject*>{};
    // firstWaypoint counts from 1: a value of 1 means index 0. Zero, or a number beyond the live
    // points, fails the range test below and the soldier stands watch.
    const int first = firstWaypoint - 1;
    if (!standWatch && first >= 0 && first < static_cast<int>(points.size())) {
        curWayPoint = Handle<GameObject>(points[first]);
        curWaypointNumber = first;
        // The post moves to the first waypoint, away from the spot where the soldier appeared.
        startPosition = points[first]->transform().position();
        TravelToPoint(startPosition);
        startIdle(true);
    } else {
        if (!standWatch && group != nullptr && points.empty()) {
            engine().log().warning("AI: " + gameObject().name() +
                                   "'s patrol route has no waypoints; it stands watch");
        }
        TravelToPoint(startPosition);
        startIdle(false);
    }
}

// Callers inside an idle routine return right after this, so one idle routine replaces the other
// and the handle refers to the new one.
void AI::startIdle(bool patrolling) {
    idlePatrols_ = patrolling;
    idleRoutine_ =
        patrolling ? startRoutine(Patrol(), kPatrolRoutine) : startRoutine(StandWatch(), kStandWatchRoutine);
}

AI::Activity AI::activity() const {
    // Asked first, because the idle routine is still alive during a fight, waiting for it to end,
    // and would otherwise be reported instead.
    if (attackRunning()) {
        return Activity::Engaged;
    }
    if (idleRoutine_ && isRoutineRunning(idleRoutine_)) {
        return idlePatrols_ ? Activity::Patrolling : Activity::StandingWatch;
    }
    return Activity::None;
}

// ---- Idle routines ------------------------------------------------------------------------------------

// The part of an idle step both routines share: perception, engaging, and the registry's target query.
// False when the routine must end (the hunter went back to spawning).
bool AI::thinkIdle(bool& attacked) {
    attacked = false;
    // huntPlayer can be set while the soldier idles. StartSpawn stops all routines, including the
    // one calling, so the caller must return at once.
    if (huntPlayer) {
        StartSpawn();
        return false;
    }
    // Undoes any change of the working range since the last idle step.
    attackRangeAmt = attackRange;
    ignorePlayerCollisions();
    // With an invalid faction the step counts as done without a fight, so the soldier still keeps
    // its post or its route but looks for no one.
    if (!hasValidFaction()) {
        return true;
    }
    CanSeeTarget();
    // CanSeeTarget just sets these flags; this is where they turn into an engagement. The registry
    // is searched when all three are false.
    if (targetVisible || heardPlayer || heardTarget) {
        startAttack();
        attacked = true;
    } else if (NPCRegistry* list = registry()) {
        list->FindClosestTarget(*this, transform().position(), attackRangeAmt, factionNum);
    }
    return true;
}

Routine AI::StandWatch() {
    while (true) {
        bool attacked = false;
        if (!thinkIdle(attacked)) {
            co_return;
        }
        if (attacked) {
            // Holds the idle routine back so that it and AttackTarget do not both steer the agent.
            co_await waitUntil([this] { return !attackRunning(); });
        }
        // Shoot sets attackTime a little into the future, so the soldier stands still until its
        // firing pose is over.
        if (now() > attackTime) {
            keepPostOrFollow();
        }
        co_await idleWait();
    }
}

Routine AI::Patrol() {
    while (true) {
        if (huntPlayer) {
            StartSpawn();
            co_return;
        }
        const WaypointGroup* group = waypointGroup.get();
        // Fetched anew each step because the set of live waypoints can change while the soldier
        // walks.
        const std::vector<GameObject*> points = group ? group->livePoints() : std::vector<GameObject*>{};
        GameObject* waypoint = curWayPoint.get();
        if (waypoint == nullptr || points.empty()) {
            startIdle(false);
            co_return;
        }
        const int last = static_cast<int>(points.size()) - 1;
        if (Vector3::distance(transform().position(), waypoint->transform().position()) < pickNextDestDist) {
            // The route ends at its last point when it is walked once, and at once when it has a
            // single point. That waypoint then becomes the post to stand watch at.
            if ((patrolOnce && curWaypointNumber >= last) || points.size() == 1) {
                startPosition = waypoint->transform().position();
                startIdle(false);
                co_return;
            }
            curWayPoint = Handle<GameObject>(PickNextWaypoint(curWaypointNumber));
        }
        bool attacked = false;
        if (!thinkIdle(attacked)) {
            co_return;
        }
        if (attacked) {
            co_await waitUntil([this] { return !attackRunning(); });
        }
        if (now() > attackTime) {
            // A move order outranks following, and following outranks the route. On arrival at the
            // ordered place the patrol is given up and the soldier guards that place.
            if (orderedMove) {
                TravelToPoint(startPosition);
                if (Vector3::distance(transform().position(), startPosition) < pickNextDestDist) {
                    stopMoving();
                    startIdle(false);
                    co_return;
                }
            } else if (followPlayer) {
                keepPostOrFollow();
            } else if (const GameObject* next = curWayPoint.get()) {
                TravelToPoint(next->transform().position());
            }
        }
        co_await idleWait();
    }
}

// The wait between two idle steps: one frame right after the soldier first set off, else the think
// interval.
detail::WaitAwaitable AI::idleWait() {
    const bool firstMove = firstMoveThisStep_;
    // Cleared on reading, so the short wait applies once. TravelToPoint raises the flag on the
    // soldier's first journey and not on later ones.
    firstMoveThisStep_ = false;
    return firstMove ? nextFrame() : waitSeconds(kThinkInterval);
}

void AI::keepPostOrFollow() {
    const Vector3 here = transform().position();
    // An ordered move uses the post branch even for a follower. A follower within pickNextDestDist
    // of the player, or with no player found, falls through and stops.
    if (!followPlayer || orderedMove) {
        if (Vector3::distance(here, startPosition) > pickNextDestDist) {
            TravelToPoint(startPosition);
            return;
        }
    } else if (player_.found() && Vector3::distance(here, player_.position()) > pickNextDestDist) {
        TravelToPoint(player_.position());
        return;
    }
    stopMoving();
}

void AI::stopMoving() {
    SetSpeed(0.0f);
    if (NavMeshAgent* nav = agent.get(); nav && nav->isActiveAndEnabled()) {
        nav->stop();
    }
}

// Walks the route back and forth and remembers the direction in countBackwards. With three points
// the indices run 0, 1, 2, 1, 0, 1.
GameObject* AI::PickNextWaypoint(int currentNumber) {
    const WaypointGroup* group = waypointGroup.get();
    const std::vector<GameObject*> points = group ? group->livePoints() : std::vector<GameObject*>{};
    if (points.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(points.size()) - 1;
    // The list may have become shorter since the number was stored, so it is first brought back
    // into range.
    int next = std::clamp(currentNumber, 0, last);
    if (!countBackwards) {
        if (next < last) {
            ++next;
        } else {
            countBackwards = true;
            // With a single point, last is 0 and the max keeps the index at 0 instead of -1.
            next = std::max(last - 1, 0);
        }
    } else if (next > 0) {
        --next;
    } else {
        countBackwards = false;
        next = std::min(1, last);
    }
    curWaypointNumber = next;
    return points[next];
}

// ---- Attack -------------------------------------------------------------------------------------------

void AI::startAttack() {
    // Idle steps and spawning can both ask for an attack; a fight already under way is left to
    // run.
    if (!attackRunning()) {
        attackRoutine_ = startRoutine(AttackTarget(), kAttackRoutine);
    }
}

bool AI::attackRunning() const {
    return attackRoutine_ && isRoutineRunning(attackRoutine_);
}

// One whole engagement. Each pass checks that the target still counts, approaches it, looks for
// it, then turns and shoots or closes in. It ends when the target is gone, out of range, or unseen
// for too long, and the waiting idle routine then carries on.
Routine AI::AttackTarget() {
    // In the first second after the scene has loaded, the engagement holds for a second before its
    // first pass.
    if (engine().time().timeSinceSceneLoad() < 1.0) {
        co_await waitSeconds(1.0);
    }
    bool firstStep = true;
    while (true) {
        const AI* targetBrain = TargetAIComponent.get();
        GameObject* aim = target.get();
        const bool npcTarget = aim != nullptr && !targetIsPlayer();
        // A soldier whose AI is gone or disabled no longer counts as a target. Hunters are exempt,
        // since the code below points them back at the player.
        if (aim == nullptr ||
            (npcTarget && !huntPlayer && (targetBrain == nullptr || !targetBrain->isActiveAndEnabled()))) {
            damaged = heardPlayer = heardTarget = false;
            timeout = 0.0;
            DropTarget();
            co_return;
        }
        // The alert sound opens the engagement and unlocks taunts. Soldiers without alert sounds
        // may taunt from the start, subject to the delay and the random chance.
        if (firstStep && !alertSnds.empty()) {
            alertTaunt = true;
            playOne(vocalFx.get(), alertSnds[engine().random().range(0, static_cast<int>(alertSnds.size()))],
                    alertVol, true);
        } else if (!tauntSnds.empty() && (alertTaunt || alertSnds.empty()) &&
                   now() > lastTauntTime + tauntDelay && engine().random().value() < tauntChance) {
            playOne(vocalFx.get(), tauntSnds[engine().random().range(0, static_cast<int>(tauntSnds.size()))],
                    tauntVol, true);
            lastTauntTime = now();
        }
        firstStep = false;

        const float distance = Vector3::distance(transform().position(), aim->transform().position());
        if (!huntPlayer) {
            if ((heardPlayer && targetIsPlayer()) || heardTarget) {
                SearchTarget(aim->transform().position());
            }
            if (distance > attackRangeAmt) {
                DropTarget();
                co_return;
            }
        } else if (player_.found()) {
            // Repeated on each pass, so a hunter that was given another target returns to the
            // player. aim must be read again because the target may have changed.
            targetPlayer();
            aim = target.get();
            TravelToPoint(player_.position());
        }
        const GameObject* lean = player_.leanObject();
        // A pursued lean object is aimed at directly; other targets are aimed at from their
        // origin, raised by their eye height.
        lastVisibleTargetPosition =
            pursueTarget && lean ? lean->transform().position()
                                 : aim->transform().position() + aim->transform().up() * targetEyeHeight;
        CanSeeTarget();
        if (!target) {
            co_await waitSeconds(kThinkInterval);
            continue;  // dropped by perception; the next step ends the engagement
        }
        if (!targetVisible) {
            // While unseen, the soldier keeps heading for the target's present position until
            // timeout, which each sighting and each heard shot pushes forward by kAlertSeconds. A
            // shot still in progress postpones both the chase and the giving up.
            if (!huntPlayer && attackFinished) {
                if (now() > timeout) {
                    heardPlayer = heardTarget = alertTaunt = false;
                    stopMoving();
                    DropTarget();
                    co_return;
                }
                TravelToPoint(aim->transform().position());
            }
        } else {
            timeout = now() + kAlertSeconds;
            if (distance < shootRange) {
                // A running turn follows the target by itself, so a new one is started just when
                // none is active.
                if (!turning) {
                    stopRoutines(kRotateRoutine);
                    startRoutine(RotateTowards(lastVisibleTargetPosition, kTurnSpeed, kTurnSeconds, true),
                                 kRotateRoutine);
                }
                stopMoving();
            } else if (!huntPlayer) {
                TravelToPoint(aim->transform().position());
            }
            // The turn takes several frames. Firing waits until the soldier faces the target to
            // within shootAngle, even when it is visible and in range.
            if (distance < shootRange && horizontalAngleTo(lastVisibleTargetPosition) < shootAngle) {
                if (attackFinished) {
                    const RoutineHandle shot = startRoutine(Shoot(), kShootRoutine);
                    // Waiting for the whole shot keeps this loop from starting a second one on top
                    // of it.
                    co_await waitFor(shot);
                } else {
                    // ChangeTarget restarts the engagement without stopping Shoot, so an earlier
                    // shot can still be under way here.
                    stopMoving();
                }
            }
        }
        co_await waitSeconds(kThinkInterval);
    }
}

Routine AI::Shoot() {
    // Returns before attackFinished is cleared, so nothing has to be restored.
    if (missionOver()) {
        co_return;
    }
    // Locks movement for the whole shot. Being cleared before stopMoving, it also keeps SetSpeed
    // from switching to the idle animation.
    attackFinished = false;
    stopMoving();
    AnimState = kAttackAnim;
    ++attackTriggers;
    co_await waitSeconds(delayShootTime);
    // The mission may have ended during the wind-up: then the shot is not fired either.
    if (NPCAttack* weapon = attack_.get(); weapon != nullptr && !missionOver()) {
        weapon->Fire();
    }
    if (cancelAttackTaunt) {
        if (AudioSource* voice = vocalFx.get()) {
            voice->stop();
        }
    }
    // Set ahead of now() on purpose. Until it passes, the idle routines stay put, SetSpeed keeps
    // the pose, and in CanSeeTarget other soldiers can hear this one firing.
    attackTime = now() + kAttackPoseSeconds;
    // delayShootTime counts before and after the shot. With a delay of 0.2 and a shotDuration of
    // 1.5, a full cycle lasts 1.9 to 2.65 seconds.
    co_await waitSeconds(delayShootTime + engine().random().range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
    AnimState = kIdleAnim;
}

Routine AI::RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool attacking) {
    turning = true;
    stopMoving();
    const double end = now() + turnTimer;
    // The turn ends by time or by cancelRotate, not on reaching the angle, so during a fight it
    // keeps tracking a moving target.
    while (now() < end && !cancelRotate) {
        Vector3 face = position;
        const GameObject* lean = player_.leanObject();
        const GameObject* aim = target.get();
        const AI* aimBrain = TargetAIComponent.get();
        if (pursueTarget && lean) {
            // An attacking turn reads the target's position anew each frame. Without a live target
            // it falls back on the fixed position passed in, which is also how a turn on command
            // works.
            face = lean->transform().position();
        } else if (attacking && aim && (targetIsPlayer() || (aimBrain && aimBrain->isActiveAndEnabled()))) {
            face = aim->transform().position() + aim->transform().up() * targetEyeHeight;
            lastVisibleTargetPosition = face;
        }
        const Vector3 direction = horizontal(face - transform().position());
        if (direction.sqrLength() < 1e-6f) {
            break;  // standing on the point: any facing will do
        }
        const Quaternion look = Quaternion::fromEuler({0.0f, yawTowards(direction), 0.0f});
        // At 60 frames a second the blend is 20/60, a third of the remaining angle per frame.
        // Frames of 0.05 seconds or longer reach 1 and turn at once.
        const float blend = std::clamp(rotationSpeed * engine().time().deltaTime(), 0.0f, 1.0f);
        // Keeps just the yaw, so the body stays upright.
        const float yaw = Quaternion::slerp(transform().rotation(), look, blend).toEuler().y;
        transform().setRotation(Quaternion::fromEuler({0.0f, yaw, 0.0f}));
        co_await nextFrame();
    }
    turning = false;
    cancelRotate = false;
}

// Height is ignored: facing (0,0,1), a point one to the right and one ahead gives 45 degrees. A
// point straight above or below has no horizontal direction and counts as faced.
float AI::horizontalAngleTo(const Vector3& point) const {
    const Vector3 facing = horizontal(transform().forward()).normalized();
    const Vector3 toPoint = horizontal(point - eyePosition()).normalized();
    if (toPoint.sqrLength() == 0.0f) {
        return 0.0f;
    }
    // Rounding can push the dot product slightly past 1, where acos would return NaN.
    const float cosine = std::clamp(facing.dot(toPoint), -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

// ---- Perception ---------------------------------------------------------------------------------------

void AI::CanSeeTarget() {
    // The flags keep their earlier values during this wait after spawning.
    if (now() < spawnTime + kBlindAfterSpawn) {
        return;
    }
    dropDeadNpcTarget();
    playerIsBehind = false;
    // Soldiers on the player's side skip this part until the player has attacked them.
    if ((factionNum != static_cast<int>(Faction::PlayerSide) || playerAttacked) && player_.found()) {
        const float playerDistance = Vector3::distance(eyePosition(), player_.position());
        if (!heardPlayer && !huntPlayer && hearPlayer(playerDistance)) {
            // Hearing is enough to engage, because thinkIdle also tests heardPlayer; no sight ray
            // is cast in this step.
            return;
        }
        if (huntPlayer) {
            if (!targetIsPlayer()) {
                targetPlayer();
            }
        }
        if (playerDistance < attackRangeAmt) {
            swapLeanTarget(playerDistance);
        }
    }
    if (!target) {
        targetVisible = false;
        return;
    }
    if (!targetIsPlayer()) {
        const AI* brain = TargetAIComponent.get();
        if (brain == nullptr || !brain->isActiveAndEnabled()) {
            targetVisible = false;
            return;
        }
    }
    const bool visible = lookAlongSight();
    targetVisible = visible;
    sightBlocked = !visible;
    if (!visible && !targetIsPlayer()) {
        // An unseen soldier is noticed by its firing: its attackTime still lies ahead and it is
        // within listenRange. targetDistance is the value lookAlongSight has just measured, so the
        // order matters.
        const AI* brain = TargetAIComponent.get();
        if (brain && brain->attackTime > now() && targetDistance < listenRange) {
            timeout = now() + kAlertSeconds;
            heardTarget = true;
        }
    }
}

void AI::dropDeadNpcTarget() {
    const GameObject* aim = target.get();
    // DropTarget is called even without a target, to clear flags left from a target object that
    // has disappeared.
    if (aim == nullptr) {
        DropTarget();
        return;
    }
    if (targetIsPlayer()) {
        return;
    }
    const AI* brain = TargetAIComponent.get();
    if (brain == nullptr || !brain->isActiveAndEnabled() || !aim->activeInHierarchy()) {
        DropTarget();
    }
}

bool AI::hearPlayer(float playerDistance) {
    const double t = now();
    const bool quietDrop = t - player_.dropTime() >= kDropQuietSeconds;
    const bool fired = player_.secondsSinceLoudShot() < kHearingWindow;
    // Noise counts within listenRange, shortly after a loud shot and not soon after dropTime. A
    // soldier already fighting another soldier is not drawn away by it.
    if (playerDistance >= listenRange || !quietDrop || !fired || (target && !targetIsPlayer())) {
        return false;
    }
    GameObject* lean = player_.leanObject();
    // When the lean object is already the target it is kept, and pursued directly with no eye
    // height added.
    if (lean && target.get() == lean) {
        targetEyeHeight = 0.0f;
        pursueTarget = true;
    } else {
        targetPlayer();
    }
    timeout = t + kAlertSeconds;
    heardPlayer = true;
    return true;
}

void AI::swapLeanTarget(float playerDistance) {
    GameObject* lean = player_.leanObject();
    if (lean == nullptr) {
        return;
    }
    const bool leaning = std::abs(player_.leanAmount()) > kLeanThreshold;
    const bool alerted = now() - attackedTime < kAlertSeconds || heardPlayer;
    // An alerted soldier farther away than kLeanNear aims at the lean object, which is itself the
    // aim point, hence eye height 0. Coming closer or ending the lean switches back to the body.
    // At exactly that distance during a lean neither branch applies and the target stays.
    if (playerDistance > kLeanNear && leaning && alerted && target.get() == player_.object()) {
        target = Handle<GameObject>(lean);
        targetEyeHeight = 0.0f;
    } else if ((playerDistance < kLeanNear || !leaning) && target.get() == lean) {
        targetPlayer();
    }
}

void AI::targetPlayer() {
    target = Handle<GameObject>(player_.object());
    TargetAIComponent.reset();
    targetEyeHeight = player_.eyeHeight();
}

// Says whether the player goes unnoticed for being outside the view cone. Each listed condition
// has to hold, so a recent alert or attack, a running player or a heard shot lifts the limit, and
// soldiers as targets are not subject to it. It reads targetDirection, which lookAlongSight must
// set first.
bool AI::fieldOfViewHides() const {
    const double t = now();
    return !huntPlayer && t > timeout && t - attackedTime > kAlertSeconds && targetIsPlayer() &&
           !player_.running() && !heardPlayer && targetDirection.dot(transform().forward()) < kFieldOfViewDot;
}

// The sight ray from the eye to the target's aim point: true when the first thing it meets (its own body
// aside) is the target, or it meets nothing at all.
bool AI::lookAlongSight() {
    const GameObject& aim = *target.get();
    const Vector3 eye = eyePosition();
    targetPos = aim.transform().position() + aim.transform().up() * targetEyeHeight;
    const Vector3 toTarget = targetPos - eye;
    targetDistance = toTarget.length();
    targetDirection = toTarget.normalized();
    // Distance and direction are stored before the early returns because CanSeeTarget needs the
    // distance even when sight fails.
    if (targetDistance > attackRangeAmt) {
        return false;
    }
    if (fieldOfViewHides()) {
        playerIsBehind = true;
        return false;
    }
    // On top of the target there is no usable ray direction, so it counts as seen.
    if (targetDistance < 1e-4f) {
        pursueTarget = &aim == player_.leanObject();
        return true;
    }
    const std::vector<RaycastHit> hits = engine().physics().raycastAll(
        eye, targetDirection, targetDistance, static_cast<std::uint32_t>(searchMask), QueryTriggers::Ignore);
    if (DebugLines& lines = engine().debugLines(); lines.enabled()) {
        lines.add(eye, eye + targetDirection * targetDistance, kSightRayColor, kSightRaySeconds);
    }
    const bool squadHoldsFire = factionNum == static_cast<int>(Faction::PlayerSide) && !playerAttacked;
    // The first hit that is not the soldier's own body decides the result, so the loop relies on
    // the hits being ordered from nearest to farthest.
    for (const RaycastHit& hit : hits) {
        const GameObject& struck = hit.gameObject();
        if (isOwnPart(struck)) {
            continue;
        }
        if (squadHoldsFire && player_.isPlayerPart(struck)) {
            return false;  // squad mates do not shoot through the player
        }
        // A hit on any part below the target's transform counts as the target, so striking a limb
        // is enough.
        if (struck.transform().isChildOf(aim.transform())) {
            pursueTarget = &aim == player_.leanObject();
            return true;
        }
        return false;
    }
    return true;
}

void AI::SearchTarget(const Vector3& position) {
    if (!attackFinished) {
        return;
    }
    const AI* brain = TargetAIComponent.get();
    if (targetIsPlayer() || (brain && brain->isActiveAndEnabled())) {
        if (!huntPlayer) {
            TravelToPoint(position);
        }
    } else {
        // With no valid target left, a timeout of 0 lets AttackTarget give up as soon as it finds
        // nothing in sight.
        timeout = 0.0;
        damaged = false;
    }
}

// ---- Movement -----------------------------------------------------------------------------------------

void AI::TravelToPoint(const Vector3& position) {
    // Callers ask for a journey on each step without checking for a shot in progress; such
    // requests are dropped here and come again on a later step.
    if (!attackFinished) {
        return;
    }
    NavMeshAgent* nav = agent.get();
    if (nav == nullptr || !nav->isActiveAndEnabled()) {
        return;
    }
    // A journey already under way to the same place keeps its path.
    const bool sameTrip =
        nav->hasPath() && (horizontal(nav->destination() - position)).length() < kSameDestination;
    if (sameTrip || nav->setDestination(position)) {
        nav->resume();
    }
    firstMoveThisStep_ = !firstMoveDone_;
    firstMoveDone_ = true;
    speedAmt = runSpeed;
    nav->setSpeed(runSpeed);
    SetSpeed(speedAmt);
}

// Derives animation and step timing from the speed, without setting the agent's own speed. Speed
// without a path counts as standing. A stepInterval of -1 means standing and is read by
// PlayFootSteps and UpdateModelYaw.
void AI::SetSpeed(float speed) {
    const NavMeshAgent* nav = agent.get();
    const bool hasPath = nav && nav->isActiveAndEnabled() && nav->hasPath();
    if (speed > walkSpeed && hasPath) {
        AnimState = kMovingAnim;
        stepInterval = runStepTime;
    } else if (speed > 0.0f && hasPath) {
        AnimState = kMovingAnim;
        stepInterval = walkStepTime;
    } else {
        // A firing pose is not cut short by stopping; idle comes back once the shot and its pose
        // are over.
        if (attackFinished && now() > attackTime) {
            AnimState = kIdleAnim;
        }
        stepInterval = -1.0f;
    }
}

void AI::ChangeTarget(GameObject* newTarget) {
    // Offering the present target again must not restart the engagement.
    if (newTarget == nullptr || newTarget == target.get()) {
        return;
    }
    target = Handle<GameObject>(newTarget);
    AI* brain = newTarget->getComponent<AI>();
    TargetAIComponent = Handle<AI>(brain);
    // A target without an AI is taken to be the player, whose eye height is used.
    targetEyeHeight = brain ? brain->eyeHeight : player_.eyeHeight();
    lastVisibleTargetPosition = newTarget->transform().position();
    // The old engagement is replaced at once, so the new one begins with its own first step and
    // alert sound.
    stopRoutines(kAttackRoutine);
    attackRoutine_ = startRoutine(AttackTarget(), kAttackRoutine);
    TravelToPoint(newTarget->transform().position());
}

// Stores the order without moving; the idle routine carries it out in a later step.
void AI::GoToPosition(const Vector3& position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    // Raised just during a turn. Set at another time, the flag would end the next turn before its
    // first frame.
    if (turning) {
        cancelRotate = true;
    }
}

void AI::ChangeFaction(int factionChange) {
    // The present target may belong to the new side, so it is forgotten and has to be found again.
    DropTarget();
    factionNum = factionChange;
}

void AI::InitializeAnim() {
    AnimState = kIdleAnim;
}

// Leaves heardPlayer, damaged and timeout alone; callers that end an alert clear those themselves.
void AI::DropTarget() {
    target.reset();
    TargetAIComponent.reset();
    targetVisible = false;
    heardTarget = false;
    pursueTarget = false;
}

// ---- Commands from the player -------------------------------------------------------------------------

void AI::CommandNPC() {
    if (factionNum != static_cast<int>(Faction::PlayerSide) || !followOnUse) {
        return;
    }
    const double t = now();
    // Counts commands less than 0.5 seconds apart. With jokeActivate at 3, quick presses count 0,
    // 1, 2, 3, 4, and the fifth plays a joke and changes no order.
    jokeCount = t - talkedTime < kCommandGap ? jokeCount + 1 : 0;
    talkedTime = t;
    // Read before any new line starts, so that the follow or stay answer does not talk over a
    // joke.
    const bool joking =
        vocalFx && vocalFx->isPlaying() && (vocalFx->clip() == jokeFx || vocalFx->clip() == jokeFx2);
    if (jokeCount > jokeActivate) {
        playVoice(jokeFx, jokeFx2);
        jokeCount = 0;
        return;
    }
    // Keeps a rapid double press from switching following on and straight off again.
    if (t < commandedTime + kCommandGap) {
        return;
    }
    commandedTime = t;
    orderedMove = false;
    cancelRotate = false;
    if (attackFinished && !turning && player_.found()) {
        stopRoutines(kRotateRoutine);
        startRoutine(RotateTowards(player_.position(), kTurnSpeed, kTurnSeconds, false), kRotateRoutine);
    }
    followPlayer = !followPlayer;
    if (!followPlayer) {
        // Told to stay, the soldier takes the spot where it now stands as its post.
        startPosition = transform().position();
    }
    if (!joking) {
        if (followPlayer) {
            playVoice(followFx1, followFx2);
        } else {
            playVoice(stayFx1, stayFx2);
        }
    }
}

// ---- Sound and model ----------------------------------------------------------------------------------

AudioSource* AI::makeSoundSource(const char* name) {
    GameObject& holder = world().createObject(name, &transform());
    holder.transform().setLocalPosition(Vector3::up() * eyeHeight);
    AudioSource* source = holder.addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(1.0f);
    // With linear rolloff the sound fades from distance 1 to 10.
    source->setDistances(1.0f, kSoundRange);
    source->setRolloff(AudioRolloff::Linear);
    return source;
}

void AI::playVoice(const std::string& first, const std::string& second) {
    const std::string* clip = &first;
    if (!first.empty() && !second.empty()) {
        // With two clips, a draw up to 0.5 picks the second. If one is empty the other is used,
        // and two empty names play nothing.
        clip = engine().random().value() <= 0.5f ? &second : &first;
    } else if (first.empty()) {
        clip = &second;
    }
    if (!clip->empty()) {
        playOne(vocalFx.get(), *clip, vocalVol, true);
    }
}

void AI::playOne(AudioSource* source, const std::string& clip, float volume, bool randomPitch) {
    if (source == nullptr || clip.empty() || GameConfiguration::GetIntegerKeyValue("isSoundON", 1) != 1) {
        return;
    }
    if (randomPitch) {
        source->setPitch(engine().random().range(0.94f, 1.0f));
    }
    source->playOneShot(clip, volume);
}

Routine AI::PlayFootSteps() {
    while (true) {
        // Standing soldiers are checked every frame, so the first step sounds as soon as they
        // move. The test also keeps the -1 used for standing from becoming a wait time.
        if (!footSteps.empty() && stepInterval > 0.0f) {
            playOne(footstepsFx.get(),
                    footSteps[engine().random().range(0, static_cast<int>(footSteps.size()))], footStepVol,
                    false);
            co_await waitSeconds(stepInterval);
        } else {
            co_await nextFrame();
        }
    }
}

Routine AI::UpdateModelYaw() {
    while (true) {
        if (GameObject* model = objectWithAnims.get()) {
            const float goal = stepInterval > 0.0f ? movingYaw : idleYaw;
            // At 180 degrees a second, a change of 60 degrees takes a third of a second.
            yawAmt = moveTowards(yawAmt, goal, kModelYawSpeed * engine().time().deltaTime());
            model->transform().setLocalRotation(Quaternion::fromEuler({0.0f, yawAmt, 0.0f}));
        }
        co_await nextFrame();
    }
}

// ---- Small helpers ------------------------------------------------------------------------------------

void AI::ignorePlayerCollisions() {
    // Tried again on each idle step until the player is found, then done once, even if the player
    // turns out to have no capsule.
    if (collisionsIgnored_ || !player_.find()) {
        return;
    }
    collisionsIgnored_ = true;
    CapsuleCollider* body = player_.capsule();
    if (body == nullptr) {
        return;
    }
    for (const Handle<Collider>& own : colliders_) {
        if (Collider* collider = own.get()) {
            engine().physics().ignoreCollision(*collider, *body);
        }
    }
}

void AI::resetAwareness(bool playerHeard) {
    DropTarget();
    // Set after DropTarget, so the caller decides whether the soldier still remembers hearing the
    // player.
    heardPlayer = playerHeard;
    timeout = 0.0;
    sightBlocked = false;
}

void AI::sentAlong(const Handle<WaypointGroup>& route, int firstPoint) {
    // Marks the soldier as started by hand, so that enabling it afterwards does not begin
    // spawning. firstPoint counts from 1, as firstWaypoint does.
    spawned = true;
    waypointGroup = route;
    firstWaypoint = firstPoint;
    walkOnPatrol = false;
    standWatch = false;
}

void AI::attachHealth(CharacterDamage& body) {
    CharacterDamageComponent = Handle<CharacterDamage>(&body);
}

void AI::targetPlayer(GameObject* player, float eyeHeightOfPlayer) {
    // Uses the caller's object and eye height, so it works before player_ has been found.
    target = Handle<GameObject>(player);
    targetEyeHeight = eyeHeightOfPlayer;
    TargetAIComponent.reset();
}

void AI::targetSoldierInSight(AI& soldier) {
    TargetAIComponent = Handle<AI>(&soldier);
    targetEyeHeight = soldier.eyeHeight;
    target = Handle<GameObject>(&soldier.gameObject());
    lastVisibleTargetPosition = soldier.transform().position() + soldier.transform().up() * soldier.eyeHeight;
}

// Changes the aim without starting an attack; the following perception step has to see or hear the
// shooter.
void AI::retaliateAgainst(AI& shooter) {
    target = Handle<GameObject>(&shooter.gameObject());
    TargetAIComponent = Handle<AI>(&shooter);
    targetEyeHeight = shooter.eyeHeight;
    damaged = true;
}

void AI::retaliateAgainstPlayer(GameObject* player, float eyeHeightOfPlayer) {
    targetPlayer(player, eyeHeightOfPlayer);
    // Lifts the restraint of the player's own side: CanSeeTarget then considers the player, and
    // the sight ray no longer stops at the player's body.
    playerAttacked = true;
    damaged = true;
}

bool AI::answerMoveOrder(bool speak) {
    followPlayer = false;
    if (!speak || (moveToFx1.empty() && moveToFx2.empty())) {
        return false;
    }
    AudioSource* source = vocalFx.get();
    const bool second = engine().random().value() <= 0.5f;
    // With a draw of 0.3 and just moveToFx1 filled, the second clip is wanted but empty, so
    // moveToFx1 plays. The check above ensures that at least one name is filled.
    const std::string& clip = (second && !moveToFx2.empty()) || moveToFx1.empty() ? moveToFx2 : moveToFx1;
    if (source != nullptr) {
        source->setPitch(engine().random().range(0.94f, 1.0f));
        source->setSpatialBlend(0.0f);
        source->playOneShot(clip, vocalVol);
    }
    // True means a line was chosen, even when there is no voice source to play it.
    return true;
}

bool AI::hasValidFaction() const {
    return factionFromInt(factionNum).has_value();
}

bool AI::targetIsPlayer() const {
    const GameObject* aim = target.get();
    // The lean object stands for the player too. The null check comes first, so a missing target
    // cannot match a missing player object.
    return aim != nullptr && (aim == player_.object() || aim == player_.leanObject());
}

bool AI::isOwnPart(const GameObject& object) const {
    return object.transform().isChildOf(transform());
}

Vector3 AI::eyePosition() const {
    return transform().position() + Vector3::up() * eyeHeight;
}

bool AI::missionOver() const {
    return MissionEvents::get().missionFailed();
}

double AI::now() const {
    return engine().time().timeSinceSceneLoad();
}

void AI::logOnce(bool& flag, const std::string& text) {
    // Each kind of warning has its own flag, so one message does not silence another.
    if (!flag) {
        flag = true;
        engine().log().warning(text);
    }
}

}  // namespace fl
