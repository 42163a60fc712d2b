#pragma once

#include <cstdint>
#include <string>

namespace fl {

class Engine;

// What a run ended with, folded into one number so two runs can be compared: the position and health of
// every character (the player and each soldier), the mission's counters, the scene and the frame count.
struct StateDigest {
    std::uint64_t value = 0;
    int characters = 0;

    std::string describe() const;
};

StateDigest digestState(Engine& engine);

}  // namespace fl
