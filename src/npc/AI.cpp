#include "npc/AI.h"

#include <algorithm>

#include "npc/CharacterDamage.h"
#include "npc/WaypointGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

void AI::describe(TypeBuilder<AI>& t) {
    t.field("factionNum", &AI::factionNum)
        .field("IsFriend", &AI::IsFriend)
        .field("huntPlayer", &AI::huntPlayer)
        .field("walkSpeed", &AI::walkSpeed)
        .field("runSpeed", &AI::runSpeed)
        .field("pickNextDestDist", &AI::pickNextDestDist)
        .field("standWatch", &AI::standWatch)
        .field("walkOnPatrol", &AI::walkOnPatrol)
        .field("waypointGroup", &AI::waypointGroup)
        .field("firstWaypoint", &AI::firstWaypoint)
        .field("agent", &AI::agent)
        .field("CharacterDamageComponent", &AI::CharacterDamageComponent)
        .field("vocalFx", &AI::vocalFx)
        .field("eyeHeight", &AI::eyeHeight)
        .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire);
}

void AI::onStarted() {
    if (huntPlayer) {
        factionNum = 2;
    }
    if (!agent) {
        agent = Handle<NavMeshAgent>(gameObject().getComponent<NavMeshAgent>());
    }
    if (!CharacterDamageComponent) {
        CharacterDamageComponent = Handle<CharacterDamage>(gameObject().getComponent<CharacterDamage>());
    }
    startRoutine(think(), "think");
}

void AI::patrolRoute(const GameObject* route) {
    huntPlayer = false;
    walkOnPatrol = true;
    waypointGroup = Handle<WaypointGroup>(route ? route->getComponent<WaypointGroup>() : nullptr);
}

Routine AI::think() {
    while (true) {
        if (NavMeshAgent* navigation = agent.get();
            navigation != nullptr && navigation->isActiveAndEnabled()) {
            if (huntPlayer) {
                chasePlayer(*navigation);
            } else if (walkOnPatrol && !standWatch) {
                patrol(*navigation);
            }
        }
        co_await waitSeconds(kThinkInterval);
    }
}

void AI::patrol(NavMeshAgent& navigation) {
    const WaypointGroup* route = waypointGroup.get();
    const std::vector<GameObject*> points = route ? route->livePoints() : std::vector<GameObject*>{};
    if (points.empty()) {
        return;
    }
    const int count = static_cast<int>(points.size());
    if (waypoint_ < 0 || waypoint_ >= count) {
        waypoint_ = std::clamp(firstWaypoint - 1, 0, count - 1);
    } else if (!navigation.hasPath() || navigation.remainingDistance() <= pickNextDestDist) {
        waypoint_ = (waypoint_ + 1) % count;
    } else {
        return;  // still on its way
    }
    navigation.setSpeed(walkSpeed);
    navigation.setDestination(points[waypoint_]->transform().position());
}

void AI::chasePlayer(NavMeshAgent& navigation) {
    if (const GameObject* player = world().findWithTag("Player")) {
        navigation.setSpeed(runSpeed);
        navigation.setDestination(player->transform().position());
    }
}

}  // namespace fl
