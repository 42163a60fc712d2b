#pragma once

#include <optional>

namespace fl {

// The side a soldier fights on. The player's side never targets the player; the other two target the
// player and each other, and the player's side targets both.
enum class Faction { PlayerSide = 1, Enemy = 2, ThirdSide = 3 };

// The faction a scene number names; none for a number out of range.
inline std::optional<Faction> factionFromInt(int value) {
    if (value >= static_cast<int>(Faction::PlayerSide) && value <= static_cast<int>(Faction::ThirdSide)) {
        return static_cast<Faction>(value);
    }
    return std::nullopt;
}

// Whether a soldier of faction `self` treats one of faction `other` as an enemy.
inline bool isHostile(Faction self, Faction other) {
    return self != other;
}

}  // namespace fl
