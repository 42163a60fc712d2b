#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/AimTarget.h"
#include "core/MissionEvents.h"
#include "core/SoldierOrders.h"
#include "npc/PlayerTracking.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;
class CharacterDamage;
class Collider;
class NavMeshAgent;
class NPCAttack;
class NPCRegistry;
class WaypointGroup;

// A soldier's brain, enemy or squad mate alike. It drives the soldier's navigation agent, picks targets by
// faction, finds them by sight and hearing, turns to face them, closes in and has its weapon fire. Its
// behaviour is a set of routines that think every 0.3 s: one idle routine (stand watch or patrol) at a
// time, and the attack routine while a target is engaged.
class AI : public Component, public SoldierOrders, public AimTarget, public KillCredit {
  public:
    static constexpr const char* kTypeName = "AI";
    static void describe(TypeBuilder<AI>& t);

    static constexpr float kThinkInterval = 0.3f;
    static constexpr float kAlertSeconds = 6.0f;
    static constexpr float kSpawnWait = 0.1f;
    static constexpr float kBlindAfterSpawn = 1.0f;
    static constexpr float kFieldOfViewDot = -0.45f;
    static constexpr float kAttackPoseSeconds = 2.0f;
    static constexpr const char* kNoNavMeshMessage =
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
        "closer to navmesh.";
    // Animation states the brain asks for.
    enum AnimStates { kIdleAnim = 0, kMovingAnim = 2, kAttackAnim = 3 };

    bool isFriendOfPlayer() const override { return IsFriend; }

    void onEnabled() override;
    void onStarted() override;
    void onDisabled() override;

    // The mission's orders to a soldier it has just sent in, seen by the spawn routine after its first wait.
    void patrolRoute(const GameObject* route) override;
    void setStandWatch(bool watch) override { standWatch = watch; }

    // Routines, each run under its own name.
    Routine SpawnNPC();
    Routine StandWatch();
    Routine Patrol();
    Routine AttackTarget();
    Routine Shoot();
    Routine RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool attacking);
    Routine PlayFootSteps();
    Routine UpdateModelYaw();

    // Starts the spawn routine afresh; whatever else the brain was doing stops.
    void StartSpawn();
    // The perception step.
    void CanSeeTarget();
    void SearchTarget(const Vector3& position);
    void TravelToPoint(const Vector3& position);
    void SetSpeed(float speed);
    void ChangeTarget(GameObject* newTarget);
    GameObject* PickNextWaypoint(int currentNumber);
    void CommandNPC();
    void GoToPosition(const Vector3& position, bool runToPos);
    void ChangeFaction(int factionChange);
    void InitializeAnim();
    // Forgets the target and everything the brain knew of it.
    void DropTarget();

    // What the brain is busy with: spawning (or off the mesh), one of its idle routines, or a fight.
    enum class Activity { None, StandingWatch, Patrolling, Engaged };
    Activity activity() const;

    const PlayerTracking& player() const { return player_; }
    GameObject* playerObject() const { return player_.object(); }
    NPCAttack* attackComponent() const { return attack_.get(); }
    // A faction number that names one of the three sides; any other makes the soldier stand and fight no
    // one.
    bool hasValidFaction() const;
    // Whether the current target is the player or the collider they lean out with.
    bool targetIsPlayer() const;
    // Whether `object` belongs to this soldier.
    bool isOwnPart(const GameObject& object) const;
    // The soldier's eye: its origin raised by eyeHeight.
    Vector3 eyePosition() const;
    // As its body, its weapon and the registry see the brain.
    int factionNumber() const { return factionNum; }
    float eyeHeightAboveFeet() const { return eyeHeight; }
    std::uint32_t sightMask() const { return static_cast<std::uint32_t>(searchMask); }
    CharacterDamage* health() const { return CharacterDamageComponent.get(); }
    AudioSource* voice() const { return vocalFx.get(); }
    NavMeshAgent* navigation() const { return agent.get(); }
    bool hasTarget() const { return static_cast<bool>(target); }
    // The soldier aimed at, none when the target is the player or nobody.
    const AI* targetSoldier() const { return TargetAIComponent.get(); }
    float targetEye() const { return targetEyeHeight; }
    const Vector3& lastSeenTargetAt() const { return lastVisibleTargetPosition; }
    bool playerBehind() const { return playerIsBehind; }
    bool heardThePlayer() const { return heardPlayer; }
    // How far off a crouching player is noticed, as a share of the full distance.
    float sneakRange() const { return sneakRangeMod; }
    bool huntsPlayer() const { return huntPlayer; }
    bool wasProvoked() const { return damaged; }
    bool ignoresFriendlyFire() const { return ignoreFriendlyFire; }
    // A squad mate that takes the player's move orders now.
    bool takesMoveOrders() const { return !leadPlayer && (followPlayer || orderedMove); }

    GameObject* targetObject() const { return target.get(); }
    int animState() const { return AnimState; }
    // Attacks started since the soldier was made.
    int attackTriggerCount() const { return attackTriggers; }
    float shootingRange() const { return shootRange; }
    float attackRangeNow() const { return attackRangeAmt; }
    int waypointNumber() const { return curWaypointNumber; }
    WaypointGroup* route() const { return waypointGroup.get(); }
    bool standsWatch() const { return standWatch; }
    // Sent in by a spawner rather than placed in the level.
    bool wasSpawned() const { return spawned; }
    bool patrols() const { return walkOnPatrol; }
    bool seesTarget() const { return targetVisible; }
    bool sightIsBlocked() const { return sightBlocked; }
    bool followsPlayer() const { return followPlayer; }
    bool onOrderedMove() const { return orderedMove; }
    // Where the soldier was sent to (or spawned at).
    const Vector3& startPoint() const { return startPosition; }

    // The brain forgets its target, what it saw and whether the player was heard (or is told they were).
    void resetAwareness(bool playerHeard);
    // Where the target was last seen, as the sight check records it.
    void sawTargetAt(const Vector3& position) { lastVisibleTargetPosition = position; }
    // Sent by a spawner: it hunts the player from now on, or walks the spawner's route from its first point.
    void huntThePlayer() { huntPlayer = true; }
    void sentAlong(const Handle<WaypointGroup>& route, int firstPoint);
    // The body this brain lives in.
    void attachHealth(CharacterDamage& body);
    // A hit landed at this time since the scene loaded.
    void tookHitAt(double time) { attackedTime = time; }
    // Targets as the registry picks them.
    void targetPlayer(GameObject* player, float eyeHeightOfPlayer);
    void targetSoldierInSight(AI& soldier);
    // A hit provokes the brain: it turns on the soldier or the player that made it.
    void retaliateAgainst(AI& shooter);
    void retaliateAgainstPlayer(GameObject* player, float eyeHeightOfPlayer);
    // Sent by the player's move order: stops following; true when it said so aloud (one of its move clips).
    bool answerMoveOrder(bool speak);

    // Whether the mission is won or lost: then no soldier starts a shot.
    bool missionOver() const;
    // Soldiers this one shot dead, as the mission credited them.
    int kills() const { return kills_; }
    void creditKill(const SoldierKill&) override { ++kills_; }

  private:
    // Identity and movement.
    int factionNum = 1;
    bool IsFriend = false;
    bool huntPlayer = false;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float randomSpawnChance = 1.0f;
    float runSpeed = 6.0f;
    float walkSpeed = 1.0f;
    float speedAmt = 1.0f;
    float idleYaw = 0.0f;
    float movingYaw = 0.0f;
    float yawAmt = 0.0f;
    Handle<GameObject> objectWithAnims;
    Handle<NavMeshAgent> agent;
    // The soldier's hit points, which also tell the brain who hurt it.
    Handle<CharacterDamage> CharacterDamageComponent;
    Vector3 startPosition;
    float pickNextDestDist = 2.5f;
    bool standWatch = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    Handle<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    Handle<GameObject> curWayPoint;
    int curWaypointNumber = 0;
    bool countBackwards = false;
    bool followPlayer = false;
    bool followOnUse = false;
    bool orderedMove = false;
    bool leadPlayer = false;
    double commandedTime = -1.0;
    double talkedTime = -1.0;
    bool spawned = false;
    double spawnTime = 0.0;
    // Perception and combat.
    float shootRange = 15.0f;
    float attackRange = 30.0f;
    float attackRangeAmt = 30.0f;
    float listenRange = 30.0f;
    float sneakRangeMod = 0.4f;
    float shootAngle = 3.0f;
    float delayShootTime = 0.35f;
    float shotDuration = 0.5f;
    float eyeHeight = 0.4f;
    int searchMask = 0;
    Handle<GameObject> target;
    Handle<AI> TargetAIComponent;
    bool targetVisible = false;
    bool sightBlocked = false;
    bool playerIsBehind = false;
    bool pursueTarget = false;
    Vector3 targetPos;
    float targetDistance = 0.0f;
    Vector3 targetDirection;
    float targetEyeHeight = 0.0f;
    Vector3 lastVisibleTargetPosition;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    double timeout = 0.0;
    double attackedTime = -16.0;
    double lastDamageTime = 0.0;
    double attackTime = -16.0;
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
    // Sound.
    std::vector<std::string> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1.0f;
    float runStepTime = 1.0f;
    float stepInterval = -1.0f;
    std::vector<std::string> tauntSnds;
    float tauntDelay = 2.0f;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    double lastTauntTime = -16.0;
    bool cancelAttackTaunt = false;
    std::vector<std::string> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    std::string stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx, jokeFx2;
    int jokeActivate = 33;
    int jokeCount = 0;
    float vocalVol = 0.7f;
    Handle<AudioSource> vocalFx;
    Handle<AudioSource> footstepsFx;
    // What the soldier's animator is asked to show, and how often it was told to play the attack.
    int AnimState = kIdleAnim;
    int attackTriggers = 0;

    detail::WaitAwaitable idleWait();
    bool thinkIdle(bool& attacked);
    void startIdle(bool patrolling);
    void startAttack();
    bool attackRunning() const;
    void keepPostOrFollow();
    void stopMoving();
    void dropDeadNpcTarget();
    bool hearPlayer(float playerDistance);
    void swapLeanTarget(float playerDistance);
    void targetPlayer();
    bool lookAlongSight();
    bool fieldOfViewHides() const;
    void ignorePlayerCollisions();
    void playVoice(const std::string& first, const std::string& second);
    void playOne(AudioSource* source, const std::string& clip, float volume, bool randomPitch);
    AudioSource* makeSoundSource(const char* name);
    float horizontalAngleTo(const Vector3& point) const;
    double now() const;
    NPCRegistry* registry();
    void logOnce(bool& flag, const std::string& text);

    PlayerTracking player_;
    Handle<NPCAttack> attack_;
    Handle<NPCRegistry> registry_;
    std::vector<Handle<Collider>> colliders_;
    RoutineHandle attackRoutine_;
    RoutineHandle idleRoutine_;
    bool idlePatrols_ = false;
    bool collisionsIgnored_ = false;
    bool firstMoveDone_ = false;
    bool firstMoveThisStep_ = false;
    bool warnedNavMesh_ = false;
    bool warnedAgent_ = false;
    bool warnedFaction_ = false;
    bool warnedRegistry_ = false;
    int kills_ = 0;
};

}  // namespace fl
