#pragma once

namespace fl {

class Component;
class GameObject;

// The camera a weapon or its holder hangs under: the nearest parent with a Camera, or none.
GameObject* weaponCamera(const Component& part);

// The player who carries a weapon or its holder: the one the main camera follows; outside a mission rig the
// tagged player, or else the root above `part`.
GameObject* weaponOwner(const Component& part);

}  // namespace fl
