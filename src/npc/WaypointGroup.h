#pragma once

#include <vector>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

// A patrol route: the points a soldier walks through, in order.
class WaypointGroup : public Component {
  public:
    static constexpr const char* kTypeName = "WaypointGroup";
    static void describe(TypeBuilder<WaypointGroup>& t) { t.field("wayPoints", &WaypointGroup::wayPoints); }

    // The live points of the route, in order; destroyed points are left out.
    std::vector<GameObject*> livePoints() const;

  private:
    std::vector<Handle<GameObject>> wayPoints;
};

}  // namespace fl
