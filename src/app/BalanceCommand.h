#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/BalanceLevels.h"

namespace fl {

// `fireline balance`: bot missions over environments, levels, seeds and skills, played by child processes
// of the game's own binary, folded into a report.
struct BalanceOptions {
    LevelSelection levels;  // every level of every environment unless narrowed
    int seeds = 5;          // seeds 1..N
    std::vector<float> skills{0.3f, 0.6f, 0.9f};
    int jobs = 0;  // 0: every core
    std::filesystem::path out = "balance";
    double limit = 900.0;                         // seconds a run may last before it counts as undecided
    std::optional<std::filesystem::path> assets;  // the game's own assets unless given
    bool help = false;
};

std::variant<BalanceOptions, std::string> parseBalanceCommandLine(const std::vector<std::string>& args);
std::string balanceUsage();

// Plays every combination, `jobs` at a time, with a progress line on `err`; writes the report. The exit
// code: 0 when the report was written (whatever the runs came to), 2 when it could not be or when the
// levels asked for do not exist.
int runBalance(const BalanceOptions& options, const std::filesystem::path& game, std::FILE* out,
               std::FILE* err);

}  // namespace fl
