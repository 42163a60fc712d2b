// Whole bot missions: a mission played by the player bot to its outcome on one core, as simulated seconds
// per second of the process's CPU time (and of wall time, which other work on the machine inflates),
// beside the same mission with nobody at the controls as the baseline, on each of the four maps; and a
// small balance report's wall time through the game's own binary.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FreshEngineOptions.h"
#include "app/BalanceCommand.h"
#include "app/CommandLine.h"
#include "app/GameTypes.h"
#include "app/RunLoop.h"
#include "platform/Engine.h"

namespace {

// One mission from a fresh store (the navigation cache kept): frames until the run loop says done.
double playMission(int scene, bool bot, std::uint64_t seed, long long& frames) {
    fl::Engine engine(fl::bench::freshSaveOptions("fireline-bench-bot-mission", seed), fl::registerGameTypes);
    fl::RunOptions options;
    options.scene = scene;
    options.seed = seed;
    options.bot = bot;
    options.skill = 0.9f;
    // Without the bot nothing decides the mission early; it is measured over the same span of play.
    options.seconds = bot ? 900.0 : 40.0;
    fl::RunLoop loop(engine, options, stderr);
    if (!loop.start()) {
        return -1.0;
    }
    while (loop.frame() == fl::RunLoop::Step::Continue) {
    }
    frames = loop.framesRun();
    return static_cast<double>(frames) * loop.frameSeconds();
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WholeMission(benchmark::State& state) {
    const bool bot = state.range(0) != 0;
    const int scene = static_cast<int>(state.range(1));
    double simulated = 0.0;
    long long frames = 0;
    std::uint64_t seed = 1;
    const auto began = std::chrono::steady_clock::now();
    const double cpuBegan = processSeconds();
    for (auto _ : state) {
        long long n = 0;
        const double s = playMission(scene, bot, seed++, n);
        if (s < 0.0) {
            state.SkipWithError("the mission scene does not load");
            return;
        }
        simulated += s;
        frames += n;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["sim_s_per_cpu_s"] = simulated / (processSeconds() - cpuBegan);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMission)
    ->ArgsProduct({{1, 0}, {2, 3, 4, 5}})
    ->ArgNames({"bot", "scene"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The balance command's grid as far as this machine allows in a benchmark: the first two levels of the
// desert x 2 seeds x 2 skills, four at a time.
void BM_BalanceReport(benchmark::State& state) {
    const auto out = std::filesystem::temp_directory_path() / "fireline-bench-balance";
    fl::BalanceOptions options;
    options.levels.ids = {{0, 0}, {0, 1}};
    options.seeds = 2;
    options.skills = {0.3f, 0.9f};
    options.jobs = static_cast<int>(state.range(0));
    options.out = out;
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        if (fl::runBalance(options, FIRELINE_BINARY_FOR_BENCH, sink, sink) != 0) {
            state.SkipWithError("the report was not written");
        }
    }
    std::fclose(sink);
    state.counters["runs"] = 8;
}
BENCHMARK(BM_BalanceReport)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("jobs")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
