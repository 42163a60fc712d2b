/*
 * Takes six inward-facing planes out of a view-projection matrix and tests boxes against them.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace fl {

Frustum::Frustum(const Matrix4& vp) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        // Planes 0 and 1 use row 0 with plus and minus, 2 and 3 row 1, 4 and 5 row 2.
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vector3 n{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
                  vp.at(3, 2) + sign * vp.at(row, 2)};
        float d = vp.at(3, 3) + sign * vp.at(row, 3);
        const float len = n.length();
        if (len > 1e-12f) {
            n = n / len;
            d /= len;
        }
        planes_[static_cast<std::size_t>(i)] = {n, d};
    }
}

bool Frustum::intersects(const BoundingBox& box) const {
    for (const Plane& p : planes_) {
        // This is how far the box extends along the normal; the box is outside only if even its
        // innermost corner is behind the plane.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (p.normal.dot(box.center) + p.distance + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace fl
