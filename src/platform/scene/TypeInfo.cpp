/*
 * Runs a type's factory and stamps the new component with its type, and looks up fields and
 * methods by exact name, where the first one added wins and null means none.
 */
#include "platform/scene/TypeInfo.h"

#include "platform/world/Component.h"

namespace fl {

std::unique_ptr<Component> TypeInfo::create() const {
    auto component = factory_();
    // Keeps this TypeInfo's address, so it must stay in place while the component lives.
    component->type_ = this;
    return component;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields_) {
        if (f->name() == name) {
            return f.get();
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
    for (const auto& m : methods_) {
        if (m.name == name) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace fl
