/*
 * Maintains the parent and child links and computes world poses from local ones on demand. Setters
 * store a local value and mark the subtree dirty; the next read of a world value recomputes it,
 * ancestors first. World setters convert into the parent's space and go through the local setters.
 */
#include "platform/world/Transform.h"

#include <algorithm>

#include "platform/world/GameObject.h"

namespace fl {

namespace {
// A near-zero axis inverts to 0 instead of a huge or infinite value: scale (2, 0, 4) gives (0.5,
// 0, 0.25).
Vector3 safeInverse(const Vector3& s) {
    auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

// Walks one level per segment, taking the first child with that name: "a/b" looks for "a" here,
// then "b" under it. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto it = std::find_if(current->children_.begin(), current->children_.end(),
                                     [&](const Transform* c) { return c->owner_.name() == name; });
        current = it == current->children_.end() ? nullptr : *it;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as its own child, which is how setParent() also refuses to parent something
// to itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::detach() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
        markDirty();
    }
}

void Transform::markDirty() {
    if (dirty_) {
        return;
    }
    dirty_ = true;
    ++version_;
    for (Transform* child : children_) {
        child->markDirty();
    }
}

const Transform::Pose& Transform::worldPose() const {
    if (!dirty_) {
        return world_;
    }
    if (parent_ == nullptr) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        // This call leaves the whole chain above clean, which markDirty() relies on when it stops
        // early.
        const Pose& up = parent_->worldPose();
        // Most children sit unturned and unscaled under their parent: those need no product.
        const bool unscaled = up.scale == Vector3::one();
        world_.position =
            up.position + up.rotation * (unscaled ? localPosition_ : up.scale.scaled(localPosition_));
        world_.rotation = localRotation_ == Quaternion::identity()
                              ? up.rotation
                              : (up.rotation * localRotation_).normalized();
        world_.scale = unscaled ? localScale_ : up.scale.scaled(localScale_);
    }
    dirty_ = false;
    return world_;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quaternion& r) {
    localRotation_ = r;
    markDirty();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || (parent != nullptr && parent->isChildOf(*this))) {
        return;
    }
    // Copies, not references: both getters refer to world_, which is overwritten once the pose is
    // recomputed under the new parent. Scale is not restored, only position and rotation.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    detach();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    markDirty();
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
}

void Transform::setSiblingIndex(std::size_t index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // The index applies to the list without this transform: in A, B, C, moving A to 1 gives B, A,
    // C. Larger indexes mean last.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    return position() + rotation() * lossyScale().scaled(local);
}

// Undoes transformPoint() in reverse order: translation, then rotation, then scale.
Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    return safeInverse(lossyScale()).scaled(rotation().inverse() * (world - position()));
}

void Transform::setPosition(const Vector3& world) {
    setLocalPosition(parent_ == nullptr ? world : parent_->inverseTransformPoint(world));
}

void Transform::setRotation(const Quaternion& world) {
    setLocalRotation(parent_ == nullptr ? world : (parent_->rotation().inverse() * world).normalized());
}

}  // namespace fl
