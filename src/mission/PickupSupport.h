#pragma once

#include <string>

namespace fl {

class Component;
class GameObject;
class WeaponInventory;
class WeaponStock;

// What the pickups share: the player and its weapon inventory found through the main camera, the outcome
// controller's collected text and the pickup sound played where the pickup lies.

// Seconds a dropped coin, ammunition or health pickup waits to be collected.
inline constexpr float kPickupLifetime = 6.0f;

// The player the main camera follows, or none.
GameObject* pickupPlayer();
// The weapon inventory under the main camera's weapon object (or under the camera itself), or none.
WeaponInventory* pickupInventory();
// Writes `line` into the collected text and shows it, when the outcome controller has one.
void showCollected(const std::string& line);
// Plays `clip` at the pickup's position as a 3-D one-shot; nothing when no clip is named.
void playPickupSound(const Component& pickup, const std::string& clip);
// Gives the player a weapon it does not have yet and takes it in hand, unless it has a magazine or
// cannot be reloaded.
void ownAndSelect(WeaponInventory& inventory, WeaponStock& weapon);
// The default number text: 25 → "25", 12.5 → "12.5".
std::string numberText(float value);

}  // namespace fl
