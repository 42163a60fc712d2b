#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/BotRunTally.h"
#include "app/CommandLine.h"
#include "app/ScriptedInput.h"
#include "app/ScriptedPresses.h"

namespace fl {

class AutoKill;
class PlayerBot;
class Engine;

// One run of the game from a scene of the build list: frames of one fixed length, each followed by the
// scripted presses and the auto-kill, until the frame budget is spent, an auto-kill mission has played
// out or a scene file turns out bad. Headless and windowed runs share it, so both play the same game.
class RunLoop {
  public:
    enum class Step { Continue, Done, Fault };

    RunLoop(Engine& engine, const RunOptions& options, std::FILE* err);
    ~RunLoop();

    // Loads the first scene; false, after a message on `err`, when it cannot be loaded.
    bool start();
    // Runs the next frame, or says the run is over.
    // With a replay, every frame's named controls come from it and nothing else drives the player.
    Step frame();
    // Whether the next frame is the budget's last.
    bool nextIsLast() const { return budget_ >= 0 && framesRun_ + 1 == budget_; }
    long long framesRun() const { return framesRun_; }
    float frameSeconds() const { return step_; }
    // Logs where the run stopped and the state digest; writes the recording, or checks the replay against
    // the digest it was recorded with. False, after a message on `err`, when either fails.
    bool finish();

  private:
    void reportTiming() const;
    void warnIfEndless();
    const ReplayFrame& nextReplayFrame();

    Engine& engine_;
    const RunOptions& options_;
    std::FILE* err_;
    std::unique_ptr<AutoKill> autoKill_;
    std::unique_ptr<PlayerBot> bot_;
    BotRunTally tally_;
    ScriptedPresses presses_;
    ScriptedInput controls_;
    // The snapshot's named controls, recorded after each frame or fed back before it.
    Replay tape_;
    bool tapeFull_ = false;
    std::size_t replayRun_ = 0;      // the run of the replay being played
    std::uint64_t replayTaken_ = 0;  // frames of it played
    bool recording_ = false;
    float step_;
    long long budget_;
    long long framesRun_ = 0;
    double wonAt_ = -1.0;
    std::string lastSceneError_;
    int warnedScene_ = -1;
};

}  // namespace fl
