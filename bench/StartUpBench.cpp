// A headless process from its start through its first mission frame to its exit, the navigation cache
// warm: with the saved game kept from the last play, and with a new one (whose first commits are
// checkpointed into the file when the process closes it). Against the same binary started only to print
// its usage: what loading the program and its libraries costs before the game does anything. The two are
// run in turn, so machine load falls on both alike. Beside the wall time, each process's own processor time
// (user and system), which a loaded machine inflates far less.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::filesystem::path kData = std::filesystem::temp_directory_path() / "fireline-bench-start-up";

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Runs the game's binary with these arguments, its output thrown away; false when it fails. Adds the
// process's processor seconds to `cpu`.
bool run(const std::vector<std::string>& args, double& cpu) {
    std::vector<char*> argv;
    std::string binary = FIRELINE_BINARY_FOR_BENCH;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid) {
        return false;
    }
    cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> firstFrame() {
    return {"--headless", "--scene",      "2",        "--frames",         "1",
            "--data-dir", kData.string(), "--assets", FIRELINE_ASSETS_DIR};
}

void freshSave() {
    for (const char* file : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"}) {
        std::filesystem::remove(kData / file);
    }
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    const bool keptSave = state.range(0) == 1;
    std::filesystem::remove_all(kData);
    double gameCpu = 0.0;
    double bareCpu = 0.0;
    if (!run(firstFrame(), gameCpu) ||
        !run(firstFrame(), gameCpu)) {  // builds and caches the mesh, then settles the save
        state.SkipWithError("the game did not run");
        return;
    }
    gameCpu = 0.0;
    Clock::duration game{};
    Clock::duration bare{};
    for (auto _ : state) {
        if (!keptSave) {
            state.PauseTiming();
            freshSave();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        const bool played = run(firstFrame(), gameCpu);
        const auto t1 = Clock::now();
        const bool printed = run({"--help"}, bareCpu);
        const auto t2 = Clock::now();
        if (!played || !printed) {
            state.SkipWithError("the game did not run");
            return;
        }
        game += t1 - t0;
        bare += t2 - t1;
    }
    const auto ms = [&](Clock::duration d) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(d).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["first_frame_ms"] = ms(game);
    state.counters["bare_process_ms"] = ms(bare);
    const auto cpuMs = [](double s) {
        return benchmark::Counter(s * 1e3, benchmark::Counter::kAvgIterations);
    };
    state.counters["first_frame_cpu_ms"] = cpuMs(gameCpu);
    state.counters["bare_process_cpu_ms"] = cpuMs(bareCpu);
    state.counters["over_bare"] =
        std::chrono::duration<double>(game).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->ArgName("kept_save")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();

}  // namespace
