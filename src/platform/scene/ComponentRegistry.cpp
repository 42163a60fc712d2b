/*
 * Looks up a component type's description by name, giving null when none is registered.
 */
#include "platform/scene/ComponentRegistry.h"

namespace fl {

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

}  // namespace fl
