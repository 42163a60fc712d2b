/*
 * Keeps one TypeInfo per component type, reachable by C++ type while registering and by name when
 * scene data asks for it. Both registration calls go through ensureMutable, which on first sight
 * works out the overridden hooks, builds the TypeInfo and lets the type describe itself. byName_
 * owns the entries and byType_ only points at them.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// The component types a scene file may name. Each type is described once, on first registration.
class ComponentRegistry {
  public:
    template <class T>
    const TypeInfo& add(int priority = 0) {
        // The priority is set after describe() has run, so the value given here is the one that
        // stands, also for a type registered earlier through ensure().
        TypeInfo& info = ensureMutable<T>();
        info.setPriority(priority);
        return info;
    }

    template <class T>
    const TypeInfo& ensure() {
        return ensureMutable<T>();
    }

    const TypeInfo* find(std::string_view name) const;

  private:
    template <class T>
    static std::uint32_t hooksOf() {
        std::uint32_t hooks = 0;
        // If T inherits update, &T::update still has the type of a pointer to a member of
        // Component; an override in T or a base between them changes that class, and so the type.
        // No object is needed for the test.
        if (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>)
            hooks |= kHookUpdate;
        if (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
            hooks |= kHookFixedUpdate;
        if (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
            hooks |= kHookLateUpdate;
        if (!std::is_same_v<decltype(&T::onGui), decltype(&Component::onGui)>)
            hooks |= kHookGui;
        if (overridesContactHooks<T>())
            hooks |= kHookContacts;
        return hooks;
    }

    template <class T>
    static constexpr bool overridesContactHooks() {
        return !std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Component::onTriggerEnter)> ||
               !std::is_same_v<decltype(&T::onTriggerStay), decltype(&Component::onTriggerStay)> ||
               !std::is_same_v<decltype(&T::onTriggerExit), decltype(&Component::onTriggerExit)> ||
               !std::is_same_v<decltype(&T::onCollisionEnter), decltype(&Component::onCollisionEnter)> ||
               !std::is_same_v<decltype(&T::onCollisionStay), decltype(&Component::onCollisionStay)> ||
               !std::is_same_v<decltype(&T::onCollisionExit), decltype(&Component::onCollisionExit)>;
    }

    template <class T>
    TypeInfo& ensureMutable() {
        static_assert(std::is_base_of_v<Component, T>, "components derive from fl::Component");
        const auto it = byType_.find(std::type_index(typeid(T)));
        if (it != byType_.end()) {
            return *it->second;
        }
        auto info = std::make_unique<TypeInfo>(
            std::string(T::kTypeName), [] { return std::make_unique<T>(); }, hooksOf<T>());
        // describe() is optional: a type without it is registered with no fields and no named
        // methods.
        if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
            TypeBuilder<T> builder(*info);
            T::describe(builder);
        }
        // Taken before the move below empties info; the TypeInfo itself stays where it is on the
        // heap, so the pointer in byType_ matches the owner in byName_.
        TypeInfo& ref = *info;
        byType_.emplace(std::type_index(typeid(T)), &ref);
        byName_[ref.name()] = std::move(info);
        return ref;
    }

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace fl
