#pragma once

namespace fl {

class Engine;

// Plays a mission without a player weapon: every `interval` seconds of game time the enemy nearest the
// player is shot for its whole health through its own damage, so it dies as a shot soldier does.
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
