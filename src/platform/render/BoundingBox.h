#pragma once

#include <cmath>

#include "platform/math/Vector3.h"
#include "platform/render/Matrix4.h"

namespace fl {

// An axis-aligned box: centre and half sizes.
struct BoundingBox {
    Vector3 center;
    Vector3 extents;

    static BoundingBox fromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    // The box around this one after a transform.
    BoundingBox transformed(const Matrix4& t) const {
        const Vector3 c = t.transformPoint(center);
        Vector3 e;
        for (int r = 0; r < 3; ++r) {
            const float v = std::fabs(t.at(r, 0)) * extents.x + std::fabs(t.at(r, 1)) * extents.y +
                            std::fabs(t.at(r, 2)) * extents.z;
            (r == 0 ? e.x : r == 1 ? e.y : e.z) = v;
        }
        return {c, e};
    }
};

}  // namespace fl
