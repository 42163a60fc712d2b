#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/BalanceLevels.h"

namespace fl {

// One bot mission of a balance report: where and how it was played, and what it came to.
struct BotRunResult {
    LevelId level;
    float skill = 0.0f;
    std::uint64_t seed = 0;
    std::string outcome = "no result";  // "won", "lost", "undecided" or "no result" (the run broke)
    double seconds = 0.0;
    int coins = 0;
    double damage = 0.0;
    int shots = 0;
    int kills = 0;
    std::string cause;  // why it was lost or broke; empty when won
    std::string digest;
    // What the mission said it played; none from a run that never reached it.
    std::optional<LevelId> played;
    int killTarget = 0;

    bool won() const { return outcome == "won"; }
};

// Reads a run's outcome from the game's output: the bot's summary line, the analytics event that decided
// the mission and the state digest. The level asked for, the skill and the seed are the caller's; nullopt
// when the output holds no summary line.
std::optional<BotRunResult> parseBotRunOutput(std::string_view output);

}  // namespace fl
