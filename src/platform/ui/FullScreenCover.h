#pragma once

namespace fl {

class Engine;

// What a full-screen screen over the game (an advert) does to what lies beneath: while it covers, the
// on-screen controls are neither drawn nor take fingers, and the pointer stays free and shown whatever the
// game beneath asks, so the screen's own buttons can be reached; when it ends the pointer is given back as
// the game had it.
class FullScreenCover {
  public:
    // Notes the pointer as the game has it and covers; nothing when already covering.
    void begin(Engine& engine);
    // Once a frame, after the game's own updates.
    void hold(Engine& engine) const;
    // Gives the pointer back and uncovers; nothing when not covering.
    void end(Engine& engine);
    bool covering() const { return covering_; }

  private:
    bool covering_ = false;
    bool cursorWasLocked_ = false;
    bool cursorWasVisible_ = true;
};

}  // namespace fl
