#pragma once

namespace fl {

class ComponentRegistry;

// Registers every game component type with its place in the execution order.
void registerGameTypes(ComponentRegistry& registry);

}  // namespace fl
