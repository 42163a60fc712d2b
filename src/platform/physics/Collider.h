#pragma once

#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class PhysicsSystem;
class Rigidbody;
struct TriangleSoup;

// How the friction of two touching colliders is combined; of two different modes the later one in this
// list wins.
enum class FrictionCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// An axis-aligned box in world space.
struct Bounds {
    Vector3 min;
    Vector3 max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
};

// A collider's shape in world sizes: the object's scale applied, centred on `position`.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 position;
    Quaternion rotation;
    Vector3 halfExtents;  // box
    float radius = 0.0f;  // sphere, capsule
    float height = 0.0f;  // capsule, caps included; never below 2 × radius
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
};

// Base of the shapes an object collides with and is found by queries with. Enabled colliders on active
// objects take part; one with a rejected shape (zero, negative or non-numeric sizes) is left out with a
// log line. Sizes are in the object's local units: the world size follows the object's scale. The body a
// collider moves with is found when it is enabled; under a body, its place on the body is fixed then too.
class Collider : public Component {
  public:
    static constexpr const char* kTypeName = "Collider";

    ~Collider() override;
    void onEnabled() override;
    void onDisabled() override;

    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    bool isTrigger() const { return isTrigger_; }
    // A trigger reports overlaps and pushes nothing. May be switched at any time.
    void setTrigger(bool trigger);
    float friction() const { return friction_; }
    FrictionCombine frictionCombine() const { return frictionCombine_; }
    void setFriction(float friction, FrictionCombine combine = FrictionCombine::Average);
    // 0 to 1; two touching colliders bounce by the average of theirs.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Resistance to rolling and spinning on what it lies on, as a friction coefficient (0: none), so a
    // ball or a limb comes to rest instead of rolling on for ever. Not below 0.
    float rollingFriction() const { return rollingFriction_; }
    void setRollingFriction(float friction);

    // The body this collider moves with: the nearest enabled Rigidbody on its object or a parent.
    Rigidbody* attachedRigidbody() const;
    // Why the shape is rejected; empty when it is usable.
    virtual std::string shapeError() const = 0;
    bool hasValidShape() const { return shapeError().empty(); }
    // World-space shape (not for meshes, which have no solid inside).
    virtual ColliderShape worldShape() const;
    // True when the world point lies inside the solid shape; meshes contain nothing.
    virtual bool containsPoint(const Vector3& world) const;
    // The world-space triangles of the shape's surface.
    virtual void appendTriangles(TriangleSoup& soup) const = 0;
    Bounds bounds() const;

  protected:
    template <class T>
    static void describeCollider(TypeBuilder<T>& t) {
        t.field("center", &Collider::center_)
            .field("isTrigger", &Collider::isTrigger_)
            .field("friction", &Collider::friction_)
            .field("frictionCombine", &Collider::frictionCombine_)
            .field("bounciness", &Collider::bounciness_)
            .field("rollingFriction", &Collider::rollingFriction_);
    }

    // Shapes call this when a size changes at run time.
    void shapeChanged();
    Vector3 worldCenter() const;

  private:
    friend class PhysicsSystem;
    friend class PhysicsWorld;

    PhysicsSystem* physics() const;

    Vector3 center_;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    FrictionCombine frictionCombine_ = FrictionCombine::Average;
    float bounciness_ = 0.0f;
    float rollingFriction_ = 0.0f;
    mutable PhysicsSystem* system_ = nullptr;
    bool registered_ = false;
};

}  // namespace fl
