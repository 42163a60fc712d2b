#pragma once

namespace fl {

class GameObject;
struct SoldierHit;

// The physics layers the damage contract and the shots depend on.
inline constexpr int kPropLayer = 0;
inline constexpr int kBreakableLayer = 1;
inline constexpr int kPlayerLayer = 11;
inline constexpr int kCharacterLayer = 13;  // a soldier's body parts
inline constexpr int kWaterLayer = 18;
inline constexpr int kLeanLayer = 20;  // the collider the player leans out with

// What a hit on an object reaches, chosen by the object's layer: a soldier (the whole character and the
// body part struck), the player (their body or their lean collider) or a prop. The player's shots break
// breakable props too; soldiers' shots only hurt plain props.
enum class HitKind { None, Soldier, Player, Prop };
HitKind hitKindOf(int layer, bool breaksBreakables);

// Hands `hit` to the soldier and body-part receivers on `struck` that still take hits; how many took it.
int hitSoldier(GameObject& struck, const SoldierHit& hit);
// Hands plain damage to the prop receiver on `struck`; false when it has none.
bool hitProp(GameObject& struck, float damage);

}  // namespace fl
