/*
 * Carries one run of the game from its options to its exit code. runGame settles the options,
 * tries the output files and opens the window if there is one, then builds the engine and hands it
 * to playWindowed or to the headless loop in play. Failures in the setup, and exceptions from the
 * engine, are told on `err` and end with 2.
 */
#include "app/GameRunner.h"

#include <cstdlib>
#include <memory>

#include "app/GameTypes.h"
#include "app/RunLoop.h"
#include "app/WindowedRun.h"
#include "app/WritableTarget.h"
#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace fl {

namespace {

std::filesystem::path assetsDirFor(const RunOptions& options) {
    return options.assetsDir ? *options.assetsDir : defaultAssetsDir();
}

// The headless loop: finish() is reached only after a Done step, and a fault leaves with 2 without
// it. A run that played through but whose finish() fails returns 1.
int play(Engine& engine, const RunOptions& options, std::FILE* err) {
    RunLoop loop(engine, options, err);
    if (!loop.start()) {
        return 2;
    }
    for (;;) {
        const RunLoop::Step step = loop.frame();
        if (step == RunLoop::Step::Fault) {
            return 2;
        }
        if (step == RunLoop::Step::Done) {
            break;
        }
    }
    return loop.finish() ? 0 : 1;
}

// A first line, flushed at once: a log that cannot be written (a full disk, /dev/full) is found before the
// run.
bool startLog(std::FILE* log) {
    // fprintf may only fill the buffer, so the flush is what brings a write error to light.
    std::fprintf(log, "fireline %s\n", FIRELINE_VERSION);
    return std::fflush(log) == 0 && std::ferror(log) == 0;
}

// A screenshot run keeps its window hidden and does not wait for the display's refresh. On failure
// the reason is already printed and the result is null.
std::unique_ptr<Window> openWindow(const RunOptions& options, std::FILE* err) {
    WindowOptions w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.hidden = options.screenshot.has_value();
    w.vsync = !options.screenshot;
    w.offscreenWithoutDisplay = options.screenshot.has_value();
    std::string error;
    auto window = Window::open(w, error);
    if (!window) {
        std::fprintf(err, "fireline: %s\n", error.c_str());
    }
    return window;
}

}  // namespace

std::filesystem::path defaultAssetsDir() {
    // The environment variable wins over the folder fixed at build time.
    if (const char* env = std::getenv("FIRELINE_ASSETS")) {
        return env;
    }
    return FIRELINE_ASSETS_DIR;
}

std::filesystem::path defaultDataDir() {
    // Only an absolute path counts. With XDG_DATA_HOME=/srv/data the folder is /srv/data/fireline;
    // an empty or relative value falls through to HOME, and that failing too, to the current
    // folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return std::filesystem::path(xdg) / "fireline";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "fireline";
    }
    return std::filesystem::current_path() / "fireline-data";
}

int runGame(const RunOptions& given, std::FILE* out, std::FILE* err) {
    RunOptions options = given;
    // The replay comes first because the merged options replace the given ones for everything
    // below.
    if (given.replayFile) {
        auto read = readReplay(*given.replayFile);
        if (const auto* error = std::get_if<std::string>(&read)) {
            std::fprintf(err, "fireline: %s\n", error->c_str());
            return 2;
        }
        auto merged = replayOptions(given, std::make_shared<const Replay>(std::get<Replay>(std::move(read))));
        if (const auto* error = std::get_if<std::string>(&merged)) {
            std::fprintf(err, "fireline: %s\n", error->c_str());
            return 2;
        }
        options = std::get<RunOptions>(std::move(merged));
    }
    if (options.record) {
        // Tried before the run, since the recording is written only at its end and a bad path
        // would cost the whole run.
        if (const auto fault = cannotWriteFile(*options.record)) {
            std::fprintf(err, "fireline: the recording cannot be written: %s\n", fault->c_str());
            return 2;
        }
    }
    // Declared outside the try block so that the file stays open for as long as the engine's log
    // may write to it.
    LogFile logFile;
    if (options.logFile) {
        logFile = openLogFile(*options.logFile);
        if (!logFile || !startLog(logFile.get())) {
            std::fprintf(err, "fireline: cannot write the log file %s\n", options.logFile->c_str());
            return 2;
        }
    }
    EngineOptions engineOptions;
    engineOptions.assetsDir = assetsDirFor(options);
    engineOptions.dataDir = options.dataDir ? *options.dataDir : defaultDataDir();
    engineOptions.seed = options.seed;
    engineOptions.headless = options.headless;
    engineOptions.logEcho = out;
    // The window outlives the engine: the renderer's resources go with the engine, in its context.
    std::unique_ptr<Window> window;
    // A headless run skips openWindow and leaves `window` null, which later picks the loop to
    // play.
    if (!options.headless && !(window = openWindow(options, err))) {
        return 2;
    }
    try {
        Engine engine(engineOptions, registerGameTypes);
        engine.log().alsoEchoTo(logFile.get());
        if (options.logFilter) {
            engine.log().setFilter(*options.logFilter);
        }
        if (options.debugDraw) {
            engine.debugLines().setEnabled(true);
            engine.setTimingShown(true);
        }
        if (window) {
            RenderSystem& render = engine.addSystem(std::make_unique<RenderSystem>(engine, *window));
            return playWindowed(engine, *window, render, options, err);
        }
        return play(engine, options, err);
    } catch (const std::exception& e) {
        // The engine is already destroyed when this runs, while the window and the log file still
        // exist.
        std::fprintf(err, "fireline: %s\n", e.what());
        return 2;
    }
}

}  // namespace fl
