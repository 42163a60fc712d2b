#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fl {

// A sound the game can play: its name (the file stem under assets/sounds/), its shape and, when an output
// device needs them, its samples.
struct AudioClip {
    std::string name;
    double length = 0.0;  // seconds at pitch 1
    int sampleRate = 0;
    int channels = 0;
    // Interleaved 16-bit frames, shared with the device's mixing thread. Empty when only the length was
    // read (headless) or the clip was registered in code.
    std::shared_ptr<const std::vector<std::int16_t>> samples;
};

}  // namespace fl
