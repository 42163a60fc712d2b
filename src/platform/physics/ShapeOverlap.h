#pragma once

#include "platform/physics/Collider.h"

namespace fl {

// Exact yes/no overlap of two solid world shapes, for trigger pairs that need no depth or contact points.
namespace shape_overlap {

// Boxes, spheres and capsules; touching counts as overlapping.
bool solid(const ColliderShape& shape);
// Both shapes must be solid.
bool overlap(const ColliderShape& a, const ColliderShape& b);

}  // namespace shape_overlap

}  // namespace fl
