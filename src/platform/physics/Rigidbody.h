#pragma once

#include "platform/Component.h"
#include "platform/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace fl {

// A body moved by the physics world. Its colliders are those on its object and on child objects that have
// no body of their own.
class Rigidbody : public Component {
  public:
    static constexpr const char* kTypeName = "Rigidbody";
    static void describe(TypeBuilder<Rigidbody>& t);

    bool isKinematic() const { return isKinematic_; }

  private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
};

}  // namespace fl
