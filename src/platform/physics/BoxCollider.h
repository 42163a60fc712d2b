#pragma once

#include "platform/physics/Collider.h"

namespace fl {

// A box of `size` (local units, every side above 0) around the collider's centre.
class BoxCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void describe(TypeBuilder<BoxCollider>& t);

    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);

    std::string shapeError() const override;
    ColliderShape worldShape() const override;
    void appendTriangles(TriangleSoup& soup) const override;

  private:
    Vector3 size_ = Vector3::one();
};

}  // namespace fl
