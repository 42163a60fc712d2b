/*
 * Keeps an object's own state and tells the world about layer, tag, activity and component changes
 * once they are made. Whether the object is active in the hierarchy is worked out from the parent
 * chain at each call, not stored. Both message senders go through deliver and log once if nobody
 * answered.
 */
#include "platform/world/GameObject.h"

#include <string>
#include <utility>

#include "platform/scene/TypeInfo.h"
#include "platform/services/Log.h"
#include "platform/world/World.h"

namespace fl {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return world_.engine();
}

ComponentRegistry& GameObject::registry() const {
    return world_.registry();
}

void GameObject::setLayer(int layer) {
    // Clamping comes before the comparison, so asking for 40 on layer 31 changes nothing and sends
    // no notice.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped != layer_) {
        layer_ = clamped;
        world_.layerChanged();
    }
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_ || o.dormant_ || o.isTemplate_) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    // An object waiting to be destroyed keeps its flag, and the world hears of no change.
    if (activeSelf_ == active || pendingDestroy_) {
        activeSelf_ = pendingDestroy_ ? activeSelf_ : active;
        return;
    }
    // Taken before the flag flips, as it cannot be worked out afterwards. Under an inactive parent
    // it is false and stays false.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    world_.objectActiveChanged(*this, wasActive);
}

void GameObject::surviveSceneLoads() {
    // Only a root can survive on its own; a child goes with its root.
    Transform* root = &transform_;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    root->gameObject().survivesLoads_ = true;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) {
        return;
    }
    // tag_ already holds the new tag when the world is told, so the old one is passed along.
    const std::string old = std::exchange(tag_, std::move(tag));
    world_.tagChanged(*this, old);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> component = type.create();
    // Must be set before componentAdded, because the component reaches its world and transform
    // through this pointer.
    component->gameObject_ = this;
    Component& ref = attach(std::move(component));
    world_.componentAdded(ref);
    return &ref;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    components_.push_back(std::move(component));
    // A remembered null for this type would otherwise hide the new component from getComponent.
    lookups_.clear();
    return ref;
}

void* GameObject::rememberedLookup(const std::type_info& type, bool& known) const {
    for (const auto& [seen, found] : lookups_) {
        if (*seen == type) {
            // The remembered answer may itself be null, so this flag tells "has none" from "not
            // asked yet".
            known = true;
            return found;
        }
    }
    known = false;
    return nullptr;
}

bool GameObject::sendMessage(std::string_view method, const MethodArg& arg) {
    const bool received = deliver(method, arg);
    if (!received) {
        reportUnanswered(method);
    }
    return received;
}

bool GameObject::deliver(std::string_view method, const MethodArg& arg) {
    bool received = false;
    // A receiver may add components; walk by index over the ones present now.
    const std::size_t count = components_.size();
    // The flag is tested at each step: once a receiver gets this object marked for destruction,
    // the remaining components are not called.
    for (std::size_t i = 0; i < count && !pendingDestroy_; ++i) {
        // The call stands left of ||, so it runs even after an earlier component has answered.
        received = components_[i]->call(method, arg) || received;
    }
    return received;
}

bool GameObject::sendMessageUpwards(std::string_view method, const MethodArg& arg) {
    bool received = false;
    for (Transform* t = &transform_; t != nullptr; t = t->parent()) {
        // Uses deliver and not sendMessage, so a parent without a receiver logs nothing while
        // another may still answer.
        received = t->gameObject().deliver(method, arg) || received;
    }
    if (!received) {
        reportUnanswered(method);
    }
    return received;
}

void GameObject::reportUnanswered(std::string_view method) const {
    world_.log().warning("Message " + std::string(method) + " sent to " + name_ + " has no receiver");
}

}  // namespace fl
