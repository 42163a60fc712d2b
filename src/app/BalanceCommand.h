#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace fl {

// `fireline balance`: bot missions over levels, seeds and skills, played by child processes of the game's
// own binary, folded into a report.
struct BalanceOptions {
    std::vector<int> levels{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    int seeds = 5;  // seeds 1..N
    std::vector<float> skills{0.3f, 0.6f, 0.9f};
    int jobs = 0;  // 0: every core
    std::filesystem::path out = "balance";
    double limit = 900.0;  // seconds a run may last before it counts as undecided
    int scene = 2;         // the first environment's mission scene
    bool help = false;
};

std::variant<BalanceOptions, std::string> parseBalanceCommandLine(const std::vector<std::string>& args);
std::string balanceUsage();

// Plays every combination, `jobs` at a time, with a progress line on `err`; writes the report. The exit
// code: 0 when the report was written (whatever the runs came to), 2 when it could not be.
int runBalance(const BalanceOptions& options, const std::filesystem::path& game, std::FILE* out,
               std::FILE* err);

}  // namespace fl
