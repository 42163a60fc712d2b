#pragma once

#include "platform/physics/Collider.h"

namespace fl {

// A ball of `radius` (above 0) around the collider's centre; scaled by the largest axis of the object's
// scale.
class SphereCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);

    std::string shapeError() const override;
    ColliderShape worldShape() const override;
    void appendTriangles(TriangleSoup& soup) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace fl
