// Analytics events into the game's SQLite file: how many a second the journal takes, what the caller pays
// for one, and what logging costs inside a mission frame beside the same frame without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "FreshEngineOptions.h"
#include "ThreadClock.h"
#include "analytics/OrvAnalyticsManager.h"
#include "analytics/SqliteEventSink.h"
#include "app/GameTypes.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/services/EventJournal.h"
#include "platform/services/Log.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

fs::path freshFile(const char* name) {
    const fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir / "preferences.sqlite";
}

// Events through the sink to the disk: a batch of appends, then the wait until they are written.
void BM_EventsIntoTheJournal(benchmark::State& state) {
    fl::Log log;
    fl::SqliteEventSink sink(freshFile("fireline-bench-journal"), log);
    sink.start({true, false, 2, "bench"});
    const auto batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            sink.logEvent("Episode-1-level-3-play");
        }
        sink.journal()->flush();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["dropped"] = static_cast<double>(sink.journal()->dropped());
}
BENCHMARK(BM_EventsIntoTheJournal)->Arg(1)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the caller waits for one event: the queue, not the disk.
void BM_OneEventAsTheCallerSeesIt(benchmark::State& state) {
    fl::Log log;
    fl::SqliteEventSink sink(freshFile("fireline-bench-journal-caller"), log);
    sink.start({true, false, 2, "bench"});
    int n = 0;
    for (auto _ : state) {
        sink.logEvent("Episode-1-level-3-play");
        if (++n == 2000) {  // keep the queue from filling while it is measured
            state.PauseTiming();
            sink.journal()->flush();
            n = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneEventAsTheCallerSeesIt)->Unit(benchmark::kNanosecond);

// A frame of the first mission with the squad member and eight soldiers, reached from the splash screen so
// the analytics manager (switched on by its packaged document) is there. Blocks of frames with an event
// logged every `range(0)` frames (60: one a second, far more than a mission sends; 1: every frame) take
// turns with blocks of the same frames logging none, each timed by the main thread's processor time, so
// the ratio is the frame's own cost of logging; the journal's writing thread runs beside it on its own.
void BM_MissionFrameLoggingEvents(benchmark::State& state) {
    using Clock = fl::bench::ThreadClock;
    fl::Engine engine(fl::bench::freshEngineOptions("fireline-bench-analytics-frame"), fl::registerGameTypes);
    if (engine.loadSceneNow(0) || engine.loadSceneNow(2)) {
        state.SkipWithError("the scenes do not load");
        return;
    }
    engine.frame(kFrame);
    fl::OrvAnalyticsManager* manager = fl::OrvAnalyticsManager::Instance();
    fl::MyNPCWaveManager* waves = fl::MyNPCWaveManager::instance();
    if (manager == nullptr || !manager->sink().started() || waves == nullptr) {
        state.SkipWithError("analytics are not recording in a mission");
        return;
    }
    waves->StopClock();                           // nothing ends the mission while it is measured
    waves->startRoutine(waves->SpawnEnemies(5));  // three come at the start: eight in all
    for (int i = 0; i < 17 * 60; ++i) {
        engine.frame(kFrame);
    }
    const auto every = static_cast<int>(state.range(0));
    const auto block = [&](bool logging) {
        const auto start = Clock::now();
        for (int i = 0; i < 60; ++i) {
            if (logging && i % every == 0) {
                fl::AnalyticsService::get().LogEvent("Episode-1-level-1-play");
            }
            engine.frame(kFrame);
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    double with = 0.0;
    double without = 0.0;
    bool first = true;
    for (auto _ : state) {
        // In turns, and each turn's order swapped, so a drift of the world or the machine falls on both.
        if (first) {
            with += block(true);
            without += block(false);
        } else {
            without += block(false);
            with += block(true);
        }
        first = !first;
    }
    const double frames = static_cast<double>(state.iterations()) * 60.0;
    state.counters["frame_us_logging"] = with / frames;
    state.counters["frame_us_baseline"] = without / frames;
    state.counters["cost_percent"] = (with - without) / without * 100.0;
    state.counters["soldiers"] = waves->soldiersSpawned();
}
BENCHMARK(BM_MissionFrameLoggingEvents)->Arg(60)->Arg(1)->Iterations(400)->Unit(benchmark::kMillisecond);

}  // namespace
