#pragma once

#include <optional>
#include <string>

#include "platform/world/Handle.h"

namespace fl {

class Engine;
class FPSPlayer;
class GameController;

// What a bot's mission came to, gathered frame by frame for the one machine-readable line its run ends
// with: the outcome and its cause, when it was decided, the coins earned, the damage taken, shots and kills.
class BotRunTally {
  public:
    // After each frame, with the run's own clock (a lost mission stops the game's).
    void frame(Engine& engine, double runSeconds);
    void sceneChanged(double runSeconds);
    bool decided() const { return decidedAt_.has_value(); }
    // "Bot run: outcome=won seconds=63.25 coins=120 damage=85.0 shots=40 kills=3 environment=0 level=2
    // target=7 cause=-": the environment, level and kill target are what the mission played.
    std::string summary() const;

  private:
    void singleListFrame(Engine& engine, const GameController& level, double runSeconds);
    void watchHealth(Engine& engine);
    void countShots(Engine& engine);

    double missionStart_ = 0.0;
    double lastSeen_ = 0.0;
    std::optional<double> decidedAt_;
    std::string outcome_ = "undecided";
    std::string cause_;
    Handle<FPSPlayer> player_;
    float lastHealth_ = -1.0f;
    double damage_ = 0.0;
    int shots_ = 0;
    int kills_ = 0;
    int environment_ = -1;
    int level_ = -1;
    int killTarget_ = 0;
    std::optional<int> cashAtStart_;
    int coins_ = 0;
    long long frames_ = 0;
};

}  // namespace fl
