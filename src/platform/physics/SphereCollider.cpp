/*
 * Derives a world-space sphere from a local radius and the object's scale. Validation and
 * triangulation both go through worldShape(), so they judge and draw the same ball.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeGeometry.h"
#include "platform/world/Transform.h"

namespace fl {

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeCollider(t);
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::string SphereCollider::shapeError() const {
    const float world = worldShape().radius;
    // A good local radius can still fail: scaled by zero on all axes it gives 0, and a huge scale
    // overflows to infinity.
    if (std::isfinite(radius_) && radius_ > 0.0f && std::isfinite(world) && world > 0.0f) {
        return {};
    }
    return "sphere radius " + std::to_string(radius_) + " must be above 0, after the object's scale";
}

ColliderShape SphereCollider::worldShape() const {
    ColliderShape shape = Collider::worldShape();
    shape.kind = ColliderShape::Kind::Sphere;
    const Vector3 s = transform().lossyScale();
    // A mirrored axis counts by its size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    shape.radius = radius_ * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    shape.height = 2.0f * shape.radius;
    return shape;
}

void SphereCollider::appendTriangles(TriangleSoup& soup) const {
    shape_geometry::appendTriangles(soup, worldShape());
}

}  // namespace fl
