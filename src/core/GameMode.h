#pragma once

#include <optional>

namespace fl {

// The saved "SelectMode" value: the environment missions or the versus mode. The endless mode is a flag
// of its own ("InfiniteMode") on top of the missions.
enum class GameMode { Missions = 0, Versus = 1 };

// The mode a stored number names; none for a number no mode has.
inline std::optional<GameMode> gameModeFromInt(int value) {
    if (value == static_cast<int>(GameMode::Missions) || value == static_cast<int>(GameMode::Versus)) {
        return static_cast<GameMode>(value);
    }
    return std::nullopt;
}

}  // namespace fl
