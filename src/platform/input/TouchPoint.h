#pragma once

#include <cstdint>
#include <string>

namespace fl {

// A finger: the touch device it is on and its number there.
struct FingerId {
    std::int64_t device = 0;
    std::int64_t finger = 0;
    bool operator==(const FingerId&) const = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger in a frame, in window pixels. A finger lifted this frame is listed once more, as Ended.
// `control` names the on-screen control the finger went down on, empty when it went down elsewhere
// (then it is free for the interface). A mouse press that acts as a touch is on device -1.
struct TouchPoint {
    FingerId id;
    float x = 0.0f;
    float y = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    std::string control;
};

}  // namespace fl
