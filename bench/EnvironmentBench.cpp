// The four environments headless: loading each mission scene on a first play (the navigation mesh built)
// and on a later one (the mesh read from its cache), and one frame of each with its soldiers on patrol.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path dataDir(int scene) {
    return std::filesystem::temp_directory_path() / ("fireline-bench-environment-" + std::to_string(scene));
}

// Keeps the navigation cache for a later play; the saved game always starts afresh.
void prepareData(int scene, bool keepCache) {
    const auto data = dataDir(scene);
    if (!keepCache) {
        std::filesystem::remove_all(data);
        return;
    }
    for (const char* file : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"}) {
        std::filesystem::remove(data / file);
    }
}

std::unique_ptr<fl::Engine> makeEngine(int scene) {
    fl::EngineOptions options;
    options.assetsDir = FIRELINE_ASSETS_DIR;
    options.dataDir = dataDir(scene);
    return std::make_unique<fl::Engine>(options, fl::registerGameTypes);
}

// Build indices 2 to 5: Desert Outpost, Mountain Pass, Harbour District, Frozen Base.
void BM_EnvironmentSceneLoad(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const bool cached = state.range(1) == 1;
    if (cached) {
        prepareData(scene, false);
        if (makeEngine(scene)->loadSceneNow(scene)) {  // builds and caches the mesh
            state.SkipWithError("the mission scene does not load");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepareData(scene, cached);
        auto engine = makeEngine(scene);
        state.ResumeTiming();
        if (engine->loadSceneNow(scene)) {
            state.SkipWithError("the mission scene does not load");
            return;
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnvironmentSceneLoad)
    ->ArgNames({"scene", "cached"})
    ->ArgsProduct({{2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void runFor(fl::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        engine.frame(kFrame);
    }
}

// Eight soldiers on patrol with the player and the squad member, the clock stopped so nothing ends it.
void BM_EnvironmentMissionFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    prepareData(scene, true);
    auto engine = makeEngine(scene);
    if (engine->loadSceneNow(scene)) {
        state.SkipWithError("the mission scene does not load");
        return;
    }
    fl::MyNPCWaveManager& manager = *fl::MyNPCWaveManager::instance();
    manager.StopClock();
    runFor(*engine, 1.0);
    manager.startRoutine(manager.SpawnEnemies(5));
    runFor(*engine, 16.0);
    if (manager.soldiersSpawned() != 8) {
        state.SkipWithError("the soldiers did not all arrive");
        return;
    }
    for (auto _ : state) {
        engine->frame(kFrame);
    }
    state.counters["soldiers"] = manager.soldiersSpawned();
}
BENCHMARK(BM_EnvironmentMissionFrame)->ArgName("scene")->DenseRange(2, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
