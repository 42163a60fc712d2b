#pragma once

#include "core/AimTarget.h"
#include "core/SoldierOrders.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class AudioSource;
class CharacterDamage;
class NavMeshAgent;
class WaypointGroup;

// A soldier's brain, for now the part the mission manager drives: its faction, its idle behaviour and
// its patrol route, walked on its navigation agent. Every 0.3 s it re-evaluates where to go.
class AI : public Component, public SoldierOrders, public AimTarget {
  public:
    static constexpr const char* kTypeName = "AI";
    static void describe(TypeBuilder<AI>& t);

    static constexpr float kThinkInterval = 0.3f;

    int factionNum = 1;
    bool IsFriend = false;
    bool huntPlayer = false;
    float walkSpeed = 1.0f;
    float runSpeed = 6.0f;
    float pickNextDestDist = 2.5f;
    bool standWatch = false;
    bool walkOnPatrol = true;
    Handle<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    Handle<NavMeshAgent> agent;

    // What the soldier's damage reads and writes when it is hurt.
    Handle<CharacterDamage> CharacterDamageComponent;
    Handle<AudioSource> vocalFx;
    float eyeHeight = 1.6f;
    bool ignoreFriendlyFire = false;
    bool playerIsBehind = false;
    bool damaged = false;
    bool playerAttacked = false;
    double attackedTime = 0.0;
    Handle<GameObject> target;
    Handle<AI> TargetAIComponent;
    float targetEyeHeight = 0.0f;

    // Index into the route's points of the one being walked to.
    int currentWaypoint() const { return waypoint_; }

    bool isFriendOfPlayer() const override { return IsFriend; }

    void onStarted() override;

    void patrolRoute(const GameObject* route) override;
    void setStandWatch(bool watch) override { standWatch = watch; }

  private:
    Routine think();
    void patrol(NavMeshAgent& navigation);
    void chasePlayer(NavMeshAgent& navigation);

    int waypoint_ = -1;
};

}  // namespace fl
