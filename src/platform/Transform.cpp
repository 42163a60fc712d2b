/*
 * Keeps a tree of transforms in which only local position, rotation and scale are stored and world
 * values are worked out on demand by climbing to the root. Setters for world values convert
 * through the parent into local ones. parent_ and children_ mirror each other, so links are
 * changed on both sides together.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace fl {

namespace {
Vector3 safeInverse(const Vector3& s) {
    // A flattened axis cannot be inverted, so its local coordinate becomes 0 instead of infinity.
    auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto it = std::find_if(current->children_.begin(), current->children_.end(),
                                     [&](const Transform* c) { return c->owner_.name() == name; });
        // For "a/b" the first child named a is taken, then its child b; a missing step ends the
        // loop with nullptr. An empty path returns this transform.
        current = it == current->children_.end() ? nullptr : *it;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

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
    }
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // isChildOf() counts the transform itself, so this refuses both self-parenting and a loop,
    // which would make the climbs to the root endless.
    if (parent == parent_ || (parent != nullptr && parent->isChildOf(*this))) {
        return;
    }
    // Read the world pose before detach(), since it depends on the old parent. Scale is not
    // preserved.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    detach();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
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
    // The index is capped after the erase: with three siblings, index 9 becomes 2, the last place.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

Vector3 Transform::position() const {
    if (parent_ == nullptr) {
        return localPosition_;
    }
    return parent_->transformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    return parent_ == nullptr ? localRotation_ : (parent_->rotation() * localRotation_).normalized();
}

Vector3 Transform::lossyScale() const {
    return parent_ == nullptr ? localScale_ : parent_->lossyScale().scaled(localScale_);
}

Vector3 Transform::transformPoint(const Vector3& local) const {
    return position() + rotation() * lossyScale().scaled(local);
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    // Undoes transformPoint() in reverse order: translation, then rotation, then scale.
    return safeInverse(lossyScale()).scaled(rotation().inverse() * (world - position()));
}

void Transform::setPosition(const Vector3& world) {
    localPosition_ = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
}

void Transform::setRotation(const Quaternion& world) {
    localRotation_ = parent_ == nullptr ? world : (parent_->rotation().inverse() * world).normalized();
}

}  // namespace fl
