#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/TypeInfo.h"

namespace fl::test {

// Sets fields of a live component as its scene file would: by the names the type binds, through the
// scene's own loading. Object references are not taken; a name the type does not bind is refused.
template <class T>
void loadFields(T& component, const nlohmann::json& values) {
    class NoReferences final : public FieldLoadContext {
      public:
        void deferRef(const std::string&, const std::string& path,
                      std::function<void(GameObject&)>) override {
            throw std::invalid_argument(path + ": loadFields takes no object references");
        }
    } context;
    ComponentRegistry registry;
    const TypeInfo& type = registry.ensure<T>();
    for (const auto& [name, value] : values.items()) {
        const FieldInfo* field = type.field(name);
        if (field == nullptr) {
            throw std::invalid_argument(type.name() + " binds no field \"" + name + "\"");
        }
        field->load(component, value, context, type.name() + "." + name);
    }
}

}  // namespace fl::test
