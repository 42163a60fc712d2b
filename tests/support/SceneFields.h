#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl::test {

// Sets fields of a live component as its scene file would: by the names the type binds, through the
// scene's own loading. An object reference is a path, found in `world` at once (there is none without a
// world); a name the type does not bind is refused.
template <class T>
void loadFields(T& component, const nlohmann::json& values, const World* world = nullptr) {
    class FoundNow final : public FieldLoadContext {
      public:
        explicit FoundNow(const World* w) : world_(w) {}
        void deferRef(const std::string& ref, const std::string& path,
                      std::function<void(GameObject&)> assign) override {
            GameObject* object = world_ != nullptr ? world_->find(ref) : nullptr;
            if (object == nullptr) {
                throw std::invalid_argument(path + ": no object \"" + ref + "\" to refer to");
            }
            assign(*object);
        }

      private:
        const World* world_;
    } context(world);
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
