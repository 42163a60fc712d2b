#include "app/GameRunner.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/AutoKill.h"
#include "app/GameTypes.h"
#include "app/ScriptedPresses.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/SceneError.h"

namespace fl {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::filesystem::path assetsDirFor(const RunOptions& options) {
    if (options.assetsDir) {
        return *options.assetsDir;
    }
    if (const char* env = std::getenv("FIRELINE_ASSETS")) {
        return env;
    }
    return FIRELINE_ASSETS_DIR;
}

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

int play(Engine& engine, const RunOptions& options, std::FILE* err) {
    std::unique_ptr<AutoKill> autoKill;
    if (options.autokill) {
        autoKill = std::make_unique<AutoKill>(*options.autokill);
    }
    engine.onSceneChanged([&engine, &autoKill](const SceneEntry& scene) {
        engine.log().info("Scene " + std::to_string(scene.index) + " \"" + scene.name + "\" loaded");
        if (autoKill) {
            autoKill->sceneChanged();
        }
    });
    if (const auto error = engine.loadSceneNow(options.scene)) {
        std::fprintf(err, "fireline: %s\n", error->c_str());
        return 2;
    }
    const float step = 1.0f / static_cast<float>(options.fps);
    const long long frames = frameBudget(options);
    double wonAt = -1.0;
    ScriptedPresses presses(options.presses);
    for (long long n = 0; frames < 0 || n < frames; ++n) {
        engine.frame(step);
        presses.frame(engine, static_cast<double>(n + 1) * step);
        if (autoKill) {
            autoKill->frame(engine);
            if (frames < 0 && presses.done() && missionPlayedOut(engine, wonAt)) {
                break;
            }
        }
        if (const auto& error = engine.sceneError()) {
            std::fprintf(err, "fireline: %s\n", error->c_str());
            return 2;
        }
    }
    engine.log().info("Stopped after " + std::to_string(engine.time().frameCount()) + " frames in scene " +
                      std::to_string(engine.activeSceneIndex()));
    return 0;
}

}  // namespace

std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "fireline";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "fireline";
    }
    return std::filesystem::current_path() / "fireline-data";
}

int runGame(const RunOptions& options, std::FILE* out, std::FILE* err) {
    if (!options.headless) {
        std::fprintf(err, "fireline: this build has no window yet; run with --headless\n");
        return 2;
    }
    std::unique_ptr<std::FILE, FileCloser> logFile;
    if (options.logFile) {
        logFile.reset(std::fopen(options.logFile->c_str(), "w"));
        if (!logFile) {
            std::fprintf(err, "fireline: cannot write the log file %s\n", options.logFile->c_str());
            return 2;
        }
    }
    EngineOptions engineOptions;
    engineOptions.assetsDir = assetsDirFor(options);
    engineOptions.dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    engineOptions.seed = options.seed;
    engineOptions.headless = true;
    engineOptions.logEcho = out;
    try {
        Engine engine(engineOptions, registerGameTypes);
        engine.log().alsoEchoTo(logFile.get());
        return play(engine, options, err);
    } catch (const std::exception& e) {
        std::fprintf(err, "fireline: %s\n", e.what());
        return 2;
    }
}

}  // namespace fl
