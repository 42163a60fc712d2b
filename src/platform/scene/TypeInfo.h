#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/MethodArg.h"

namespace fl {

class Component;

// Which hooks a component type overrides: only those types are put on the phase lists, and contacts are
// spelled out only for objects with a component that hears them.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookGui = 1u << 3,
    kHookContacts = 1u << 4,  // any of the trigger and collision hooks
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

// Everything the engine knows about a component type: its name, its place in the execution order, how
// to make one, its fields and its methods callable by name.
class TypeInfo {
  public:
    TypeInfo(std::string name, std::function<std::unique_ptr<Component>()> factory, std::uint32_t hooks)
        : name_(std::move(name)), factory_(std::move(factory)), hooks_(hooks) {}

    const std::string& name() const { return name_; }
    int priority() const { return priority_; }
    std::uint32_t hooks() const { return hooks_; }
    std::unique_ptr<Component> create() const;

    const std::vector<std::unique_ptr<FieldInfo>>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    const MethodInfo* method(std::string_view name) const;

    // Created with its scene or spawned copy even on an inactive object (its created hook then runs once,
    // before any start of that batch), not first when the object becomes active.
    bool createdWhileInactive() const { return createdWhileInactive_; }
    void setCreatedWhileInactive(bool on) { createdWhileInactive_ = on; }

    void setPriority(int priority) { priority_ = priority; }
    void addField(std::unique_ptr<FieldInfo> field) { fields_.push_back(std::move(field)); }
    void addMethod(MethodInfo method) { methods_.push_back(std::move(method)); }

  private:
    std::string name_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::uint32_t hooks_;
    int priority_ = 0;
    bool createdWhileInactive_ = false;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::vector<MethodInfo> methods_;
};

// Lets a component type list its fields and methods once: `static void describe(TypeBuilder<T>& t)`.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field of T or of one of its bases.
    template <class C, class V>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, V C::*member) {
        info_.addField(std::make_unique<MemberField<T, V>>(std::move(name), static_cast<V T::*>(member)));
        return *this;
    }

    // Methods callable by name; what they return is ignored.
    template <class C, class R>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, R (C::*fn)()) {
        info_.addMethod({std::move(name), ArgKind::None,
                         [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class C, class R, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, R (C::*fn)(A)) {
        info_.addMethod({std::move(name), argKindOf<A>(), [fn](Component& c, const MethodArg& arg) {
                             (static_cast<T&>(c).*fn)(argAs<A>(arg));
                         }});
        return *this;
    }

    TypeBuilder& createdWhileInactive() {
        info_.setCreatedWhileInactive(true);
        return *this;
    }

    TypeBuilder& priority(int p) {
        info_.setPriority(p);
        return *this;
    }

  private:
    TypeInfo& info_;
};

}  // namespace fl
