// The first mission drawn at 1280×720 on whatever OpenGL the machine has (Mesa's software rasteriser in
// CI: under Xvfb, or with no display through SDL's off-screen driver). A frame is measured from the start
// of the engine's frame until the GPU has finished it, so the rasteriser's own threads are counted; the
// same frames with drawing switched off are the baseline, and the ratio is the price of drawing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <filesystem>
#include <memory>

#include "app/GameTypes.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A mission with its soldiers out, in a hidden window. View: the player's, or one over the whole arena.
class DrawnMission {
  public:
    DrawnMission(bool overview, bool controls) {
        fl::WindowOptions w;
        w.hidden = true;
        w.vsync = false;
        w.offscreenWithoutDisplay = true;
        window_ = fl::Window::open(w, error_);
        if (!window_) {
            return;
        }
        const auto data = std::filesystem::temp_directory_path() / "fireline-bench-render";
        std::filesystem::remove_all(data);
        fl::EngineOptions options;
        options.assetsDir = FIRELINE_ASSETS_DIR;
        options.dataDir = data;
        engine_ = std::make_unique<fl::Engine>(options, fl::registerGameTypes);
        render_ = &engine_->addSystem(std::make_unique<fl::RenderSystem>(*engine_, *window_));
        if (engine_->loadSceneNow(2)) {
            error_ = "the mission scene does not load";
            return;
        }
        fl::MyNPCWaveManager& manager = *fl::MyNPCWaveManager::instance();
        manager.StopClock();  // nothing ends the mission while it is measured
        run(1.0);
        manager.startRoutine(manager.SpawnEnemies(5));
        run(16.0);
        engine_->input().setTouchControlsEnabled(controls);
        if (overview) {
            engine_->world().find("CameraRig/MainCamera")->getComponent<fl::Camera>()->setEnabled(false);
            fl::GameObject& eye = engine_->world().createObject("Overview");
            eye.transform().setPosition({0.0f, 30.0f, -48.0f});
            eye.transform().setRotation(fl::Quaternion::fromEuler({32.0f, 0.0f, 0.0f}));
            eye.addComponent<fl::Camera>()->farClipPlane = 140.0f;
        }
    }
    ~DrawnMission() {
        engine_.reset();
        window_.reset();
    }

    const std::string& error() const { return error_; }
    // A drawn frame is drawn even when it shows what the last one did, so its cost is measured.
    void frame(bool drawn) {
        render_->setDrawing(drawn);
        render_->redrawNext();
        engine_->frame(kFrame);
        if (drawn) {
            glFinish();
        }
    }
    const fl::FrameStats& stats() const { return render_->lastFrame(); }
    void setViewScale(float scale) { render_->setSceneScale(scale); }

  private:
    void run(double seconds) {
        render_->setDrawing(false);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine_->frame(kFrame);
        }
    }

    std::string error_;
    std::unique_ptr<fl::Window> window_;
    std::unique_ptr<fl::Engine> engine_;
    fl::RenderSystem* render_ = nullptr;
};

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Time: wall clock per frame. CPU: every thread of the process, the rasteriser's included.
// main_thread_ms: the game's own thread alone (the frame, culling, batching, the interface, GL calls).
void BM_MissionFrame(benchmark::State& state) {
    const bool drawn = state.range(0) == 1;
    const bool overview = state.range(1) == 1;
    DrawnMission mission(overview, state.range(2) == 1);
    mission.setViewScale(static_cast<float>(state.range(3)) / 100.0f);
    if (!mission.error().empty()) {
        state.SkipWithError(mission.error().c_str());
        return;
    }
    mission.frame(true);  // textures and meshes are made on the first drawn frame
    const double before = threadSeconds();
    for (auto _ : state) {
        mission.frame(drawn);
    }
    state.counters["main_thread_ms"] =
        benchmark::Counter((threadSeconds() - before) * 1000.0, benchmark::Counter::kAvgIterations);
    if (drawn) {
        state.counters["draw_calls"] = mission.stats().drawCalls;
        state.counters["meshes_drawn"] = mission.stats().meshesDrawn;
        state.counters["meshes_culled"] = mission.stats().meshesCulled;
    }
}
// Arguments: drawn (0 is the baseline), view (0 the player's, 1 the whole arena), on-screen controls, and
// the size the 3-D view is drawn at, in percent of the screen's.
BENCHMARK(BM_MissionFrame)
    ->ArgNames({"drawn", "overview", "controls", "view_percent"})
    ->Args({0, 0, 1, 100})
    ->Args({1, 0, 0, 100})
    ->Args({1, 0, 1, 100})
    ->Args({1, 0, 1, 50})
    ->Args({1, 1, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
