#pragma once

namespace fl {

class ComponentRegistry;

// Registers the component types the engine layer itself provides, so scene files can name them.
void registerPlatformTypes(ComponentRegistry& registry);

}  // namespace fl
