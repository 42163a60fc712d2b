#pragma once

#include <array>

#include "platform/render/BoundingBox.h"
#include "platform/render/Matrix4.h"

namespace fl {

// The six planes of a camera's view volume, for throwing away what it cannot see.
class Frustum {
  public:
    explicit Frustum(const Matrix4& viewProjection);

    // False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool intersects(const BoundingBox& box) const;

  private:
    struct Plane {
        Vector3 normal;
        float distance = 0.0f;
    };
    std::array<Plane, 6> planes_;
};

}  // namespace fl
