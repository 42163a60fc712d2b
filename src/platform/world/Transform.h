#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace fl {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    Transform* find(std::string_view path) const;

    // Reparents; with keepWorldPose the object stays where it is in the world.
    void setParent(Transform* parent, bool keepWorldPose = true);
    void setSiblingIndex(std::size_t index);

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& r);
    void setLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Quaternion::fromEuler(degrees)); }

    const Vector3& position() const { return worldPose().position; }
    const Quaternion& rotation() const { return worldPose().rotation; }
    const Vector3& lossyScale() const { return worldPose().scale; }
    void setPosition(const Vector3& world);
    void setRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().toEuler(); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;

    bool isChildOf(const Transform& ancestor) const;

    // Changes whenever the world pose may have changed (here or above), so a system that mirrors the pose
    // can skip transforms that have not moved since it last looked.
    std::uint32_t poseVersion() const { return version_; }

  private:
    friend class World;
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::one();
    };

    void detach();
    // The world pose is derived from the parent chain and kept until something above or here moves.
    // A clean transform always has clean ancestors, so marking stops at the first one already dirty.
    const Pose& worldPose() const;
    void markDirty();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable Pose world_;
    mutable bool dirty_ = true;
    std::uint32_t version_ = 0;
};

}  // namespace fl
