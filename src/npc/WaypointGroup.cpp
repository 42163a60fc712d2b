/*
 * Collects the route's surviving points into a fresh list, so an index there may differ from
 * wayPoints.
 */
#include "npc/WaypointGroup.h"

#include "platform/world/GameObject.h"

namespace fl {

std::vector<GameObject*> WaypointGroup::livePoints() const {
    std::vector<GameObject*> points;
    for (const Handle<GameObject>& point : wayPoints) {
        if (GameObject* p = point.get()) {
            points.push_back(p);
        }
    }
    return points;
}

}  // namespace fl
