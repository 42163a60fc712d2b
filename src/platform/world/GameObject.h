#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/MethodArg.h"
#include "platform/world/Component.h"
#include "platform/world/Object.h"
#include "platform/world/Transform.h"

namespace fl {

class World;

// A scene object: name, tag, layer, active flag, a place in the transform tree and its components.
class GameObject : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    Engine& engine() const;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    bool survivesSceneLoads() const { return survivesLoads_; }
    void surviveSceneLoads();
    bool isPendingDestroy() const { return pendingDestroy_; }
    bool isTemplate() const { return isTemplate_; }
    // Rises with every object made: scene-file order within a file.
    std::uint64_t creationOrder() const { return order_; }

    template <class T>
    T* addComponent();
    Component* addComponent(const TypeInfo& type);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object that has one; a message nobody answers
    // is logged.
    bool sendMessage(std::string_view method, const MethodArg& arg = {});
    // The same on this object, then on each parent in turn.
    bool sendMessageUpwards(std::string_view method, const MethodArg& arg = {});

  private:
    ComponentRegistry& registry() const;
    bool deliver(std::string_view method, const MethodArg& arg);
    void reportUnanswered(std::string_view method) const;

    friend class World;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // Every component joins through here, so the lookups remembered so far are forgotten.
    Component& attach(std::unique_ptr<Component> component);
    void* rememberedLookup(const std::type_info& type, bool& known) const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool survivesLoads_ = false;
    bool pendingDestroy_ = false;
    bool isTemplate_ = false;
    bool dormant_ = false;  // made by a batch that has not been activated yet
    std::uint64_t order_ = 0;
    std::size_t worldIndex_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // getComponent's answers by type (none included): components are only ever added, so an answer
    // holds until the next one joins. Found by a pointer comparison instead of a cast per component.
    mutable std::vector<std::pair<const std::type_info*, void*>> lookups_;
};

template <class T>
T* GameObject::getComponent() const {
    bool known = false;
    if (void* found = rememberedLookup(typeid(T), known); known) {
        return static_cast<T*>(found);
    }
    T* typed = nullptr;
    for (const auto& c : components_) {
        if ((typed = dynamic_cast<T*>(c.get())) != nullptr) {
            break;
        }
    }
    lookups_.emplace_back(&typeid(T), typed);
    return typed;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
        }
    }
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const Transform* child : transform_.children()) {
        child->gameObject().collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(registry().ensure<T>()));
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject().getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

namespace detail {
template <class C>
C* componentFor(GameObject& object) {
    return object.getComponent<C>();
}
}  // namespace detail

}  // namespace fl
