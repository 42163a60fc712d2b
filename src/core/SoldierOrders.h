#pragma once

namespace fl {

class GameObject;

// What the mission tells a soldier it has just sent in: walk a patrol route, and whether to stand watch.
// The soldier's brain implements it; the mission finds it with getComponent<SoldierOrders>().
class SoldierOrders {
  public:
    // Stop hunting the player and walk the route of `route` (an object carrying a waypoint group); none
    // leaves the soldier without a route.
    virtual void patrolRoute(const GameObject* route) = 0;
    virtual void setStandWatch(bool standWatch) = 0;

  protected:
    ~SoldierOrders() = default;
};

}  // namespace fl
