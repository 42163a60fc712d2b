/*
 * Describes a capsule collider by turning its local radius, height and direction into a world
 * shape, which the validity check and the triangle output both use. Each setter stores its value
 * unchecked and reports the change; shapeError is what judges the values.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeGeometry.h"
#include "platform/world/Transform.h"

namespace fl {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeCollider(t);
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = direction;
    shapeChanged();
}

std::string CapsuleCollider::shapeError() const {
    // Tested on the raw value because worldShape clamps the direction and would hide a bad one.
    if (direction_ < 0 || direction_ > 2) {
        return "capsule direction " + std::to_string(direction_) + " is not 0 (x), 1 (y) or 2 (z)";
    }
    // Zero is allowed, since worldShape raises the height to the diameter.
    if (!std::isfinite(height_) || height_ < 0.0f) {
        return "capsule height " + std::to_string(height_) + " must not be negative";
    }
    const float world = worldShape().radius;
    if (!std::isfinite(radius_) || radius_ <= 0.0f || !std::isfinite(world) || world <= 0.0f) {
        return "capsule radius " + std::to_string(radius_) + " must be above 0, after the object's scale";
    }
    return {};
}

ColliderShape CapsuleCollider::worldShape() const {
    ColliderShape shape = Collider::worldShape();
    shape.kind = ColliderShape::Kind::Capsule;
    const int axis = std::clamp(direction_, 0, 2);
    const Vector3 s = transform().lossyScale();
    const float scale[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    shape.axis = axis;
    // The wider of the two cross scales sets the radius. With direction 1, scale (2, 3, 1), radius
    // 0.5 and height 2, the radius is 0.5 × 2 = 1 and the height 2 × 3 = 6.
    shape.radius = radius_ * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    shape.height = std::max(height_ * scale[axis], 2.0f * shape.radius);
    return shape;
}

void CapsuleCollider::appendTriangles(TriangleSoup& soup) const {
    shape_geometry::appendTriangles(soup, worldShape());
}

}  // namespace fl
