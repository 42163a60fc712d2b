#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace fl {

class World;

// World-space triangles; every three indices make one triangle.
struct TriangleSoup {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

// The triangles of every enabled, solid (non-trigger) collider on an active object that has no body or a
// kinematic one. Works from component fields and transforms alone, so a scene that is parsed but not yet
// activated can be measured: dormant objects count by their own active flags up the parent chain.
TriangleSoup collectStaticGeometry(const World& world);

}  // namespace fl
