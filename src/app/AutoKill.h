#pragma once

namespace fl {

class Engine;

// Plays a mission without a player weapon: every `interval` seconds of game time the enemy nearest the
// player dies through its own death report, as if shot.
class AutoKill {
  public:
    explicit AutoKill(double interval) : interval_(interval) {}

    // Called once a frame; starts the count afresh in every scene.
    void frame(Engine& engine);
    void sceneChanged() { nextKill_ = -1.0; }

  private:
    bool killNearestEnemy(Engine& engine) const;

    double interval_;
    double nextKill_ = -1.0;
};

}  // namespace fl
