/*
 * Drives a run inside a window: it loads the first scene, then repeats reading events, working out
 * how many fixed-length frames real time calls for, and running them through the run loop. Of the
 * frames due in one paced pass only the last is drawn, and the drawing choice is handed to the
 * renderer and the engine's time before the frame runs. A screenshot run skips the pacing, draws
 * its budget's last frame and saves the capture afterwards. Drawn frames then feed the optional
 * interface report and, in paced runs, the rate log and the resolution control.
 */
#include "app/WindowedRun.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdio>
#include <optional>

#include "app/RunLoop.h"
#include "app/UiReportFile.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Log.h"
#include "platform/window/EventRouter.h"
#include "platform/window/FrameClock.h"
#include "platform/window/Window.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace fl {

namespace {

void logContext(Engine& engine, const Window& window) {
    const auto text = [](GLenum name) {
        // glGetString may give null, which std::string must not be built from.
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s != nullptr ? s : "?");
    };
    engine.log().info("Window: " + std::string(window.videoDriver()) + " video, OpenGL " + text(GL_VERSION) +
                      " on " + text(GL_RENDERER));
}

// A free camera over the first scene, for pictures of it; the scene's own cameras stand down.
void placeSpectator(Engine& engine, const std::array<float, 5>& view) {
    // Done before the spectator's own camera exists, or the loop would switch that one off too.
    for (const auto& object : engine.world().objects()) {
        for (Camera* camera : object->getComponents<Camera>()) {
            camera->setEnabled(false);
        }
    }
    GameObject& eye = engine.world().createObject("Spectator");
    eye.transform().setPosition({view[0], view[1], view[2]});
    eye.transform().setRotation(Quaternion::fromEuler({view[3], view[4], 0.0f}));
    eye.addComponent<Camera>();
}

bool writeScreenshot(Engine& engine, RenderSystem& render, const std::filesystem::path& file,
                     std::FILE* err) {
    const auto picture = render.takeCapture();
    // An empty text stands for success here, so a missing picture is given a text of its own.
    const std::string error = picture ? picture->savePng(file) : "no frame was drawn";
    if (!error.empty()) {
        std::fprintf(err, "fireline: screenshot %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    engine.log().info("Window: screenshot of frame " + std::to_string(engine.time().frameCount()) +
                      " written to " + file.string());
    return true;
}

// Logs how many frames were drawn per second of wall time, every few seconds, so that a run's smoothness
// can be read from its log; a frame left undrawn because nothing on screen changed does not count.
class DrawnRateLog {
  public:
    DrawnRateLog(Log& log, const RenderSystem& render)
        : log_(log), render_(render), start_(sdl().GetPerformanceCounter()) {}

    void frameShown() {
        const long long undrawn = render_.framesLeftUndrawn();
        // An unchanged count of undrawn frames means that this one was drawn; a count that moved
        // means it was left out.
        drawn_ += undrawn == undrawn_ ? 1 : 0;
        undrawn_ = undrawn;
        const Uint64 now = sdl().GetPerformanceCounter();
        const double seconds =
            static_cast<double>(now - start_) / static_cast<double>(sdl().GetPerformanceFrequency());
        if (seconds < kSpan) {
            return;
        }
        // The rate divides by the time really passed, not by kSpan: 330 frames over 5.5 seconds
        // log as 60.0.
        char line[96];
        std::snprintf(line, sizeof line, "Window: %.1f frames drawn per second, the 3-D view at %.0f %%",
                      drawn_ / seconds, render_.sceneScale() * 100.0f);
        log_.info(line);
        drawn_ = 0;
        start_ = now;
    }

  private:
    static constexpr double kSpan = 5.0;
    Log& log_;
    const RenderSystem& render_;
    long long undrawn_ = 0;
    Uint64 start_;
    int drawn_ = 0;
};

// Processor time of the whole process, all threads added up, so it can grow faster than wall time.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// Returns 0 when the run ended well, 1 when finishing it failed, and 2 when the first scene did
// not load, a scene turned out bad or the screenshot could not be written. Closing the window is
// no fault, so a paced run is still finished then.
int playWindowed(Engine& engine, Window& window, RenderSystem& render, const RunOptions& options,
                 std::FILE* err) {
    logContext(engine, window);
    RunLoop loop(engine, options, err);
    if (!loop.start()) {
        return 2;
    }
    if (options.spectator) {
        placeSpectator(engine, *options.spectator);
    }
    const bool offline = options.screenshot.has_value();
    // A desktop's player starts on keys and mouse; the touch controls come up at the first finger.
    engine.input().setPlayingByTouch(InputSystem::touchFirstPlatform());
    EventRouter router(window, render, engine.input(), engine.gui());
    const auto events = [&router, &render](const SDL_Event& e) {
        // What the window showed may be lost when it is uncovered or resized: it is drawn again even
        // when the game's picture has not changed.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            render.redrawNext();
        }
        router(e);
    };
    FrameClock clock(loop.frameSeconds());
    Uint64 last = sdl().GetPerformanceCounter();
    const double ticks = static_cast<double>(sdl().GetPerformanceFrequency());
    DrawnRateLog rate(engine.log(), render);
    DynamicResolution resolution;
    std::optional<UiReportFile> report;
    if (options.uiReport) {
        report.emplace(*options.uiReport);
    }
    RunLoop::Step step = RunLoop::Step::Continue;
    while (step == RunLoop::Step::Continue && !window.closeRequested()) {
        window.pollEvents(events);
        router.applyCursorState();
        int due = 1;
        if (!offline) {
            const Uint64 now = sdl().GetPerformanceCounter();
            due = clock.advance(static_cast<double>(now - last) / ticks);
            last = now;
            if (due == 0) {
                // Cut down to whole milliseconds, so 12.7 ms sleeps for 12 and the rest is
                // measured on the next pass, after events have been read again.
                sdl().Delay(static_cast<Uint32>(clock.untilNextFrame() * 1000.0));
                continue;
            }
        }
        for (int i = 0; i < due && step == RunLoop::Step::Continue; ++i) {
            // With three frames due, the first two run undrawn and the third is drawn. A
            // screenshot run asks whether the budget ends with this frame, which has to be known
            // before it runs.
            const bool drawn = offline ? loop.nextIsLast() : i == due - 1;
            render.setDrawing(drawn);
            engine.time().setFrameDrawn(drawn);
            if (offline && drawn) {
                render.captureNextFrame();
            }
            step = loop.frame();
            // A panel that came up this frame has the mouse before the next events are read.
            router.applyCursorState();
            if (drawn && !offline) {
                rate.frameShown();
                // The last argument tells the resolution control that this pass had to catch up.
                render.setSceneScale(resolution.frame(
                    static_cast<double>(sdl().GetPerformanceCounter()) / ticks, processorSeconds(), due > 1));
            }
            if (drawn && report) {
                report->frameDrawn(engine, render, router);
            }
        }
    }
    // A fault leaves at once, before the screenshot and before the closing digest and recording.
    if (step == RunLoop::Step::Fault) {
        return 2;
    }
    if (offline && !writeScreenshot(engine, render, *options.screenshot, err)) {
        return 2;
    }
    return loop.finish() ? 0 : 1;
}

}  // namespace fl
