// The first mission scene headless: the cost of one frame with the player, the squad member and eight
// patrolling soldiers, and a whole mission played to its win against the wall clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/AutoKill.h"
#include "app/GameTypes.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

fl::EngineOptions missionOptions(const char* name, bool fresh = true) {
    const auto data = std::filesystem::temp_directory_path() / name;
    if (fresh) {
        std::filesystem::remove_all(data);
    } else {
        // A later play: the navigation cache stays, the player starts afresh.
        for (const char* file : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"}) {
            std::filesystem::remove(data / file);
        }
    }
    fl::EngineOptions options;
    options.assetsDir = FIRELINE_ASSETS_DIR;
    options.dataDir = data;
    return options;
}

void runFor(fl::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        engine.frame(kFrame);
    }
}

void BM_MissionFrameWithEightSoldiers(benchmark::State& state) {
    fl::Engine engine(missionOptions("fireline-bench-mission-frame"), fl::registerGameTypes);
    if (engine.loadSceneNow(2)) {
        state.SkipWithError("the mission scene does not load");
        return;
    }
    fl::MyNPCWaveManager& manager = *fl::MyNPCWaveManager::instance();
    manager.StopClock();  // nothing ends the mission while it is measured
    runFor(engine, 1.0);
    manager.startRoutine(manager.SpawnEnemies(5));  // three come at the start: eight in all
    runFor(engine, 16.0);
    if (manager.soldiersSpawned() != 8) {
        state.SkipWithError("the soldiers did not all arrive");
        return;
    }
    for (auto _ : state) {
        engine.frame(kFrame);
    }
    state.counters["soldiers"] = manager.soldiersSpawned();
}
BENCHMARK(BM_MissionFrameWithEightSoldiers)->Unit(benchmark::kMicrosecond);

// Simulated seconds per wall-clock second for the whole mission, from the scene load to the win: on a
// first play (the navigation mesh built) and on a later one (the mesh read from its cache).
void BM_WholeMissionToTheWin(benchmark::State& state) {
    const bool cached = state.range(0) == 1;
    double simulated = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        fl::Engine engine(missionOptions("fireline-bench-mission-whole", !cached), fl::registerGameTypes);
        fl::AutoKill autoKill(2.0);
        const auto begin = std::chrono::steady_clock::now();
        if (engine.loadSceneNow(2)) {
            state.SkipWithError("the mission scene does not load");
            return;
        }
        const fl::MyNPCWaveManager& manager = *fl::MyNPCWaveManager::instance();
        int frames = 0;
        while (!manager.flagCaptured() && frames < 60 * 600) {
            engine.frame(kFrame);
            autoKill.frame(engine);
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += frames * static_cast<double>(kFrame);
    }
    state.counters["simulated_per_wall"] = simulated / wall;
}
BENCHMARK(BM_WholeMissionToTheWin)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
