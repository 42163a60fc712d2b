/*
 * Describes a box collider by scaling its local size into world half extents, which both the
 * validity check and the triangle output use.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <sstream>
#include "platform/world/Transform.h"

#include "platform/physics/ShapeGeometry.h"

namespace fl {

namespace {
bool positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}
}  // namespace

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeCollider(t);
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(const Vector3& size) {
    size_ = size;
    shapeChanged();
}

std::string BoxCollider::shapeError() const {
    // The world size is tested as well because a good local size still collapses when the object's
    // scale is 0 on an axis.
    const Vector3 world = worldShape().halfExtents;
    if (positive(size_.x) && positive(size_.y) && positive(size_.z) && positive(world.x) &&
        positive(world.y) && positive(world.z)) {
        return {};
    }
    std::ostringstream out;
    out << "box size (" << size_.x << ", " << size_.y << ", " << size_.z
        << ") must be above 0 on every axis, after the object's scale";
    return out.str();
}

ColliderShape BoxCollider::worldShape() const {
    ColliderShape shape = Collider::worldShape();
    shape.kind = ColliderShape::Kind::Box;
    const Vector3 scale = transform().lossyScale();
    // Mirroring scales count by magnitude: scale (-2, 1, 1) with size (1, 1, 1) gives half extents
    // (1, 0.5, 0.5). A negative size keeps its sign, so shapeError still refuses it.
    shape.halfExtents = Vector3{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}.scaled(size_) * 0.5f;
    return shape;
}

void BoxCollider::appendTriangles(TriangleSoup& soup) const {
    shape_geometry::appendTriangles(soup, worldShape());
}

}  // namespace fl
