#pragma once

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fl {

// One level of one environment, numbered from 0 as the level-selection screen stores them.
struct LevelId {
    int environment = 0;
    int level = 0;

    auto operator<=>(const LevelId&) const = default;
};

// An environment the main menu offers, as its mission scene holds it.
struct MissionEnvironment {
    int environment = 0;
    int scene = 0;                 // the build-list index the menu loads for it
    std::string name;              // the environment table's own name ("Desert Outpost")
    std::vector<int> killTargets;  // per level: what a level changes in the mission
    // The single-list levels of a training ground, numbered from 1 under the bare level key and started
    // from their objective's OK, rather than an environment's mission levels.
    bool singleList = false;
};

// The environments of the missions mode, found through the menu's scene choice, the build list and each
// mission scene's wave manager. The error names the scene or file that is missing or unreadable.
std::variant<std::vector<MissionEnvironment>, std::string> missionEnvironments(
    const std::filesystem::path& assetsDir);

// The levels asked for on the command line: plain level indexes apply in every chosen environment,
// "E:L" ids address one environment's level.
struct LevelSelection {
    std::optional<std::vector<int>> environments;  // absent: every environment
    std::optional<std::vector<int>> levels;        // absent: every level
    std::vector<LevelId> ids;

    // "0-3", "1" or "0,2".
    bool parseEnvironments(const std::string& text);
    // "0-9", "3", "2:5", "1:0-4" or a mix: "0-2,3:7".
    bool parseLevels(const std::string& text);
};

// The levels to play, ordered by environment and level, each once. Only "E:L" ids and no environment list
// plays those ids alone. The error names an environment or a level that does not exist.
std::variant<std::vector<LevelId>, std::string> resolveLevels(const LevelSelection& selection,
                                                              const std::vector<MissionEnvironment>& known);

}  // namespace fl
