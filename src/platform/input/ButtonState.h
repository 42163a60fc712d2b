#pragma once

namespace fl {

// A button in one frame: held at the end of the frame's events, and whether it went down or up during
// them. A tap that starts and ends within one frame reads pressed and released, not held.
struct ButtonState {
    bool held = false;
    bool pressed = false;
    bool released = false;

    void press() {
        if (!held) {
            held = true;
            pressed = true;
        }
    }
    void release() {
        if (held) {
            held = false;
            released = true;
        }
    }
    void clearEdges() { pressed = released = false; }
    bool operator==(const ButtonState&) const = default;
};

}  // namespace fl
