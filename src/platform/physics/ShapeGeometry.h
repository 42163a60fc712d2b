#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/StaticGeometry.h"

namespace fl {

// Geometry of the convex world shapes, shared by colliders, queries and the static geometry collector.
namespace shape_geometry {

// The end points of a capsule's inner segment (equal for a sphere or a box's centre).
void segment(const ColliderShape& shape, Vector3& a, Vector3& b);
bool contains(const ColliderShape& shape, const Vector3& point);
Bounds bounds(const ColliderShape& shape);
// The surface as triangles wound outwards; round shapes are approximated by a fixed tessellation.
void appendTriangles(TriangleSoup& soup, const ColliderShape& shape);

}  // namespace shape_geometry

}  // namespace fl
