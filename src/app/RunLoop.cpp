#include "app/RunLoop.h"

#include <cmath>

#include "app/AutoKill.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"

namespace fl {

namespace {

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

bool missionPlayedOut(Engine& engine, double& wonAt) {
    const MyNPCWaveManager* manager = MyNPCWaveManager::instance();
    if (manager == nullptr || !manager->isFlagCaptured) {
        wonAt = -1.0;
        return false;
    }
    const double now = engine.time().timeSinceSceneLoad();
    if (wonAt < 0.0) {
        wonAt = now;
    }
    return now - wonAt >= kAfterTheWin;
}

}  // namespace

RunLoop::RunLoop(Engine& engine, const RunOptions& options, std::FILE* err)
    : engine_(engine),
      options_(options),
      err_(err),
      presses_(options.presses),
      controls_(options.controls),
      step_(1.0f / static_cast<float>(options.fps)),
      budget_(frameBudget(options)) {
    if (options.autokill) {
        autoKill_ = std::make_unique<AutoKill>(*options.autokill);
    }
    engine.onSceneChanged([this](const SceneEntry& scene) {
        engine_.log().info("Scene " + std::to_string(scene.index) + " \"" + scene.name + "\" loaded");
        if (autoKill_) {
            autoKill_->sceneChanged();
        }
    });
}

RunLoop::~RunLoop() {
    engine_.onSceneChanged({});
}

bool RunLoop::start() {
    if (const auto unknown = controls_.unknownNames(engine_); !unknown.empty()) {
        for (const std::string& name : unknown) {
            std::fprintf(err_, "fireline: no control named \"%s\" in the bindings\n", name.c_str());
        }
        return false;
    }
    if (const auto error = engine_.loadSceneNow(options_.scene)) {
        std::fprintf(err_, "fireline: %s\n", error->c_str());
        return false;
    }
    if (budget_ < 0 && options_.headless && !autoKill_) {
        engine_.log().warning(
            "this headless run has no --seconds or --frames and nothing in it ends by itself: it runs until "
            "stopped");
    }
    return true;
}

// An auto-kill run without a bound ends once a mission is won; a scene with no mission never gets there.
void RunLoop::warnIfEndless() {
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
    if (budget_ >= 0 && framesRun_ >= budget_) {
        return Step::Done;
    }
    controls_.frame(engine_, static_cast<double>(framesRun_) * step_);
    engine_.frame(step_);
    ++framesRun_;
    presses_.frame(engine_, static_cast<double>(framesRun_) * step_);
    if (autoKill_) {
        autoKill_->frame(engine_);
        warnIfEndless();
        if (budget_ < 0 && presses_.done() && missionPlayedOut(engine_, wonAt_)) {
            return Step::Done;
        }
    }
    // A scene that cannot be loaded leaves the one that runs as it was: the player goes on there. The
    // error is told once; only with no scene at all is there nothing to go on with.
    if (const auto& error = engine_.sceneError()) {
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

void RunLoop::finish() {
    engine_.log().info("Stopped after " + std::to_string(engine_.time().frameCount()) + " frames in scene " +
                       std::to_string(engine_.activeSceneIndex()));
}

}  // namespace fl
