/*
 * Drives the engine in fixed steps, with input from scripted controls, a bot or a replay, and
 * decides when the run is over. start must succeed first, as it names the tape's controls and
 * loads the scene; frame is then called until it returns something other than Continue, and finish
 * closes the run. The number of frames run times the step is the run's own clock, which goes on
 * across scene loads. finish takes one digest of the final state, which is stored with a recording
 * and compared with that of a replay.
 */
#include "app/RunLoop.h"

#include <algorithm>
#include <cmath>

#include "app/AutoKill.h"
#include "app/StateDigest.h"
#include "bot/PlayerBot.h"
#include "mission/GameStat.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"

namespace fl {

namespace {

// An explicit frame count wins over seconds. Seconds are rounded up to whole frames, so 2.51 s at
// 60 fps gives 151; the small subtraction keeps a product such as 7.000000000000001 at 7 frames
// instead of 8.
long long frameBudget(const RunOptions& options) {
    if (options.frames) {
        return *options.frames;
    }
    if (options.seconds) {
        return static_cast<long long>(std::ceil(*options.seconds * options.fps - 1e-9));
    }
    return -1;  // until the game quits
}

// An unbounded auto-kill run ends once a won mission's victory sequence has played.
constexpr double kAfterTheWin = 8.0;
// An unbounded bot run that decides nothing stops here.
constexpr double kBotRunLimit = 900.0;

// A lost mission stops the game's clock, so its sequence is timed on the run's own.
bool missionPlayedOut(Engine& engine, double runSeconds, double& wonAt) {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    const GameStat* stat = GameStat::instance();
    // A failure (time, health) names its cause whether or not it marks the mission over.
    const bool lost = stat != nullptr && (stat->isGameOver() || !stat->failCause().empty());
    if (manager == nullptr || (!manager->flagCaptured() && !lost)) {
        // Undecided: a negative wonAt means no wait is running, so a mission started later gets
        // its full wait.
        wonAt = -1.0;
        return false;
    }
    // A captured flag is timed on the scene's clock: captured at 40 s, the mission counts as
    // played out from 48 s on. The chosen clock must suit the stored wonAt, since the two are
    // subtracted.
    const double now = manager->flagCaptured() ? engine.time().timeSinceSceneLoad() : runSeconds;
    if (wonAt < 0.0) {
        wonAt = now;
    }
    return now - wonAt >= kAfterTheWin;
}

// The order of the names gives each control its index in the recorded frames. Names are appended,
// so the tape must come in with empty tables.
void nameControls(const InputMapping& mapping, Replay& tape) {
    for (const NamedButton& b : mapping.buttons()) {
        tape.buttonNames.push_back(b.name);
    }
    for (const NamedAxis& a : mapping.axes()) {
        tape.axisNames.push_back(a.name);
    }
}

// Walks the tape's own tables, so each frame has exactly one value a name, as the encoder needs.
ReplayFrame captureFrame(const InputSnapshot& snapshot, const Replay& tape) {
    ReplayFrame frame;
    frame.buttons.reserve(tape.buttonNames.size());
    for (const std::string& name : tape.buttonNames) {
        frame.buttons.push_back(snapshot.held(name));
    }
    frame.axes.reserve(tape.axisNames.size());
    for (const std::string& name : tape.axisNames) {
        frame.axes.push_back(snapshot.axis(name));
    }
    return frame;
}

// Sets every named control, changed or not, so nothing held from an earlier frame lingers. The
// frame must be as long as the name tables, which decodeReplay ensures.
void feedFrame(InputSystem& input, const Replay& tape, const ReplayFrame& frame) {
    for (std::size_t i = 0; i < tape.buttonNames.size(); ++i) {
        input.setButton(tape.buttonNames[i], frame.buttons[i]);
    }
    for (std::size_t i = 0; i < tape.axisNames.size(); ++i) {
        input.setAxis(tape.axisNames[i], frame.axes[i]);
    }
}

// Buttons and axes are looked up separately: a name the tape lists as an axis is missing if the
// bindings know it only as a button. Missing buttons come first in the result.
std::vector<std::string> missingNames(const InputMapping& mapping, const Replay& tape) {
    Replay own;
    nameControls(mapping, own);
    std::vector<std::string> missing;
    for (const auto* names : {&tape.buttonNames, &tape.axisNames}) {
        const auto& known = names == &tape.buttonNames ? own.buttonNames : own.axisNames;
        for (const std::string& name : *names) {
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                missing.push_back(name);
            }
        }
    }
    return missing;
}

}  // namespace

// Under a replay the scripted controls stay empty and no bot is made, so neither competes with the
// taped input; the presses and the auto-kill still run.
RunLoop::RunLoop(Engine& engine, const RunOptions& options, std::FILE* err)
    : engine_(engine),
      options_(options),
      err_(err),
      presses_(options.presses),
      controls_(options.replay ? std::vector<ScriptedControl>{} : options.controls),
      recording_(options.record.has_value()),
      step_(1.0f / static_cast<float>(options.fps)),
      budget_(frameBudget(options)) {
    if (options.autokill) {
        autoKill_ = std::make_unique<AutoKill>(*options.autokill);
    }
    if (options.bot && !options.replay) {
        bot_ = std::make_unique<PlayerBot>(options.skill, options.seed);
    }
    // The callback holds this object's address until the destructor replaces it. A scene loaded
    // within a frame reaches the tally with the time at which that frame began, as the count is
    // raised only afterwards.
    engine.onSceneChanged([this](const SceneEntry& scene) {
        engine_.log().info("Scene " + std::to_string(scene.index) + " \"" + scene.name + "\" loaded");
        if (autoKill_) {
            autoKill_->sceneChanged();
        }
        if (bot_) {
            bot_->sceneChanged();
            tally_.sceneChanged(static_cast<double>(framesRun_) * step_);
        }
    });
}

RunLoop::~RunLoop() {
    // The engine is only referenced and can outlive this loop; an empty callback keeps a later
    // scene change from calling into a destroyed object.
    engine_.onSceneChanged({});
}

// The control names are checked before the scene is loaded, so a bad option ends the run early.
// Each false return has already printed its reason to err_.
bool RunLoop::start() {
    if (const auto unknown = controls_.unknownNames(engine_); !unknown.empty()) {
        for (const std::string& name : unknown) {
            std::fprintf(err_, "fireline: no control named \"%s\" in the bindings\n", name.c_str());
        }
        return false;
    }
    if (options_.replay) {
        if (const auto missing = missingNames(engine_.input().mapping(), *options_.replay);
            !missing.empty()) {
            std::fprintf(err_,
                         "fireline: the replay is refused: it names controls this build lacks (%s, ...)\n",
                         missing.front().c_str());
            return false;
        }
        engine_.log().info("Replaying " + std::to_string(options_.replay->frameCount()) + " frames");
    }
    // The tables must be filled before the first frame is captured, since captureFrame reads its
    // controls from them.
    if (recording_) {
        tape_.options = recordedOptionWords(options_);
        nameControls(engine_.input().mapping(), tape_);
    }
    if (const auto error = engine_.loadSceneNow(options_.scene)) {
        std::fprintf(err_, "fireline: %s\n", error->c_str());
        return false;
    }
    if (budget_ < 0 && options_.headless && !autoKill_ && !bot_) {
        engine_.log().warning(
            "this headless run has no --seconds or --frames and nothing in it ends by itself: it runs until "
            "stopped");
    }
    return true;
}

// An auto-kill run without a bound ends once a mission is won; a scene with no mission never gets there.
void RunLoop::warnIfEndless() {
    // Called each frame, but warns once a scene: warnedScene_ keeps the last one warned about.
    // Pending presses hold the warning back, as they may still lead to a scene with a mission.
    if (!autoKill_ || budget_ >= 0 || warnedScene_ == engine_.activeSceneIndex() || !presses_.done() ||
        MyNPCWaveManager::instance() != nullptr) {
        return;
    }
    warnedScene_ = engine_.activeSceneIndex();
    engine_.log().warning("--autokill finds no mission in scene " + std::to_string(warnedScene_) + " \"" +
                          engine_.activeSceneName() +
                          "\" and the run has no --seconds or --frames: it runs until stopped");
}

RunLoop::Step RunLoop::frame() {
    // Tested before any work, so a budget of 0 runs no frame and a budget of 10 runs exactly ten.
    if (budget_ >= 0 && framesRun_ >= budget_) {
        return Step::Done;
    }
    // Input is set before the engine steps, so that this frame can act on it.
    controls_.frame(engine_, static_cast<double>(framesRun_) * step_);
    if (bot_) {
        const TimedScope timed(engine_.timing(), FrameTiming::Part::Bot);
        bot_->frame(engine_, step_);
    }
    if (options_.replay) {
        feedFrame(engine_.input(), *options_.replay, nextReplayFrame());
    }
    engine_.frame(step_);
    // The snapshot is read after the step, so the tape holds the controls the frame had, whichever
    // source set them. Once append refuses a frame the tape is closed for good, because a gap
    // would shift all later frames; the run itself goes on.
    if (recording_ && !tapeFull_) {
        tapeFull_ = !tape_.append(captureFrame(engine_.input().snapshot(), tape_));
    }
    // From here on the clock shows the end of the frame. In the third frame at 60 fps the scripted
    // controls get 2/60 s, the presses and the tally 3/60 s.
    ++framesRun_;
    presses_.frame(engine_, static_cast<double>(framesRun_) * step_);
    if (autoKill_) {
        autoKill_->frame(engine_);
        warnIfEndless();
    }
    if (bot_) {
        tally_.frame(engine_, static_cast<double>(framesRun_) * step_);
    }
    // A bot run ends once its mission is decided, within a budget too: the budget is only its limit.
    if ((bot_ || (autoKill_ && budget_ < 0)) && presses_.done() &&
        missionPlayedOut(engine_, static_cast<double>(framesRun_) * step_, wonAt_)) {
        // missionPlayedOut comes last in the test, so while presses are pending it is not called
        // and its wait does not begin.
        return Step::Done;
    }
    if (engine_.quitRequested()) {
        return Step::Done;
    }
    if (bot_ && budget_ < 0 && static_cast<double>(framesRun_) * step_ >= kBotRunLimit) {
        engine_.log().info("Bot: the mission is still undecided after the run's limit");
        return Step::Done;
    }
    // A scene that cannot be loaded leaves the one that runs as it was: the player goes on there. The
    // error is told once; only with no scene at all is there nothing to go on with.
    if (const auto& error = engine_.sceneError()) {
        // The error can stand for many frames, so only a new text is printed. Clearing the memory
        // once the error is gone lets the same text be told again later.
        if (*error != lastSceneError_) {
            lastSceneError_ = *error;
            std::fprintf(err_, "fireline: %s\n", error->c_str());
        }
        if (engine_.activeSceneIndex() < 0) {
            return Step::Fault;
        }
    } else {
        lastSceneError_.clear();
    }
    return Step::Continue;
}

// Where the run's frames spent their wall time, one line a system.
void RunLoop::reportTiming() const {
    const FrameTiming& timing = engine_.timing();
    engine_.log().info("timing", "Frame timing over " + std::to_string(timing.frames()) + " frames:");
    const std::string report = timing.report();
    for (std::size_t at = 0; at < report.size();) {
        // For a last line without a line break, find gives npos: substr then takes the rest and
        // the loop ends.
        const std::size_t end = report.find('\n', at);
        engine_.log().info("timing", "  " + report.substr(at, end - at));
        at = end == std::string::npos ? report.size() : end + 1;
    }
}

// The frame budget is the replay's frame count, so the runs never run out before the run does.
const ReplayFrame& RunLoop::nextReplayFrame() {
    const std::vector<ReplayRun>& runs = options_.replay->runs;
    // A loop rather than a single test, so runs with a count of 0 are passed over. With counts 2
    // and 3, calls one and two return the first run's frame and calls three to five the second's.
    while (replayTaken_ == runs[replayRun_].count) {
        ++replayRun_;
        replayTaken_ = 0;
    }
    ++replayTaken_;
    return runs[replayRun_].frame;
}

bool RunLoop::finish() {
    engine_.log().info("Stopped after " + std::to_string(engine_.time().frameCount()) + " frames in scene " +
                       std::to_string(engine_.activeSceneIndex()));
    if (bot_) {
        engine_.log().info(tally_.summary());
    }
    if (options_.timing) {
        reportTiming();
    }
    // Taken once, after the last frame, so the log, the recording and the comparison all speak of
    // the same state.
    const StateDigest digest = digestState(engine_);
    engine_.log().info("State digest: " + digest.describe());
    // Stops before writing, since a tape that lacks its last frames could not lead to this digest.
    if (tapeFull_) {
        std::fprintf(
            err_, "fireline: the run is not recorded: its controls changed too often to hold in a replay\n");
        return false;
    }
    if (recording_) {
        // Must be set before writeReplay, which puts the digest in the file's trailer. A run that
        // both replays and records writes its new file before the comparison below, so the file
        // stays even if the digests differ.
        tape_.digest = digest.value;
        if (const auto error = writeReplay(*options_.record, tape_)) {
            std::fprintf(err_, "fireline: %s\n", error->c_str());
            return false;
        }
        engine_.log().info("Recorded " + std::to_string(tape_.frameCount()) + " frames to " +
                           options_.record->string());
    }
    if (options_.replay) {
        if (options_.replay->digest != digest.value) {
            // A replay stores only the digest's value, so the other field is filled with 0 and the
            // text is cut to its first 16 characters.
            StateDigest recorded{options_.replay->digest, 0};
            std::fprintf(err_, "fireline: the replay ended in another state: digest %s, recorded %s\n",
                         digest.describe().c_str(), recorded.describe().substr(0, 16).c_str());
            return false;
        }
        engine_.log().info("Replay matches the recorded digest");
    }
    return true;
}

}  // namespace fl
