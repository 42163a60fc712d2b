#pragma once

#include "platform/physics/Collider.h"

namespace fl {

// A capsule around the collider's centre along `direction` (0 x, 1 y, 2 z): `height` from tip to tip,
// never less than the diameter (a shorter one is a ball), `radius` above 0.
class CapsuleCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);

    std::string shapeError() const override;
    ColliderShape worldShape() const override;
    void appendTriangles(TriangleSoup& soup) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace fl
