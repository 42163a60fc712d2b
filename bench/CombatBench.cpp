// Combat frames: a seeded mission on each map played frame by frame by the player bot, soldiers falling
// and their bodies piling up for their stay, against the time the libraries themselves spend inside the
// same frames (Bullet's steps, its ray and sweep traversals and tests, DetourCrowd's update); and the same
// frames with nobody at the controls. A mission that ends is followed by the next seed's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "FreshEngineOptions.h"
#include "app/CommandLine.h"
#include "app/GameTypes.h"
#include "app/RunLoop.h"
#include "platform/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace {

using Clock = std::chrono::steady_clock;

// One mission from a fresh store (the navigation cache kept), its library clocks running.
class Mission {
  public:
    Mission(int scene, bool bot, std::uint64_t seed) {
        engine_ = std::make_unique<fl::Engine>(
            fl::bench::freshSaveOptions("fireline-bench-combat-" + std::to_string(scene), seed),
            fl::registerGameTypes);
        options_.scene = scene;
        options_.seed = seed;
        options_.bot = bot;
        options_.skill = 0.9f;
        options_.seconds = bot ? 900.0 : 60.0;  // unplayed, nothing ends the mission early
        loop_ = std::make_unique<fl::RunLoop>(*engine_, options_, sink_.get());
        ok_ = loop_->start();
        engine_->physics().setMeasuringBulletTime(true);
        if (fl::NavigationSystem* navigation = engine_->system<fl::NavigationSystem>()) {
            navigation->detourTime().setMeasuring(true);
        }
    }

    bool ok() const { return ok_; }
    // False once the mission is over.
    bool frame() { return loop_->frame() == fl::RunLoop::Step::Continue; }

    double librarySeconds() {
        const fl::PhysicsSystem::BulletTime bullet = engine_->physics().bulletTime();
        fl::NavigationSystem* navigation = engine_->system<fl::NavigationSystem>();
        return bullet.step + bullet.queries + (navigation ? navigation->detourTime().seconds() : 0.0);
    }

    // Dynamic bodies in the world, and how many of them sleep.
    std::pair<int, int> bodies() const {
        int loose = 0;
        int asleep = 0;
        for (const auto& object : engine_->world().objects()) {
            for (const fl::Rigidbody* body : object->getComponents<fl::Rigidbody>()) {
                if (!object->isTemplate() && object->activeInHierarchy() && !body->isKinematic()) {
                    ++loose;
                    asleep += body->isSleeping() ? 1 : 0;
                }
            }
        }
        return {loose, asleep};
    }

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> sink_{std::fopen("/dev/null", "w")};
    std::unique_ptr<fl::Engine> engine_;
    fl::RunOptions options_;
    std::unique_ptr<fl::RunLoop> loop_;
    bool ok_ = false;
};

void BM_CombatFrame(benchmark::State& state) {
    const bool bot = state.range(0) != 0;
    const int scene = static_cast<int>(state.range(1));
    std::uint64_t seed = 1;
    auto mission = std::make_unique<Mission>(scene, bot, seed);
    if (!mission->ok()) {
        state.SkipWithError("the mission scene does not load");
        return;
    }
    double libraries = 0.0;
    Clock::duration frames{};
    long long loose = 0;
    long long asleep = 0;
    long long looks = 0;
    for (auto _ : state) {
        const auto began = Clock::now();
        const bool goesOn = mission->frame();
        frames += Clock::now() - began;
        if (!goesOn || state.iterations() % 120 == 0) {
            state.PauseTiming();
            const auto [n, sleeping] = mission->bodies();
            loose += n;
            asleep += sleeping;
            ++looks;
            if (!goesOn) {
                libraries += mission->librarySeconds();
                mission = std::make_unique<Mission>(scene, bot, ++seed);
            }
            state.ResumeTiming();
        }
    }
    libraries += mission->librarySeconds();
    const double spent = std::chrono::duration<double>(frames).count();
    const auto perFrame = [&](double seconds) {
        return benchmark::Counter(seconds * 1e6, benchmark::Counter::kAvgIterations);
    };
    state.counters["frame_us"] = perFrame(spent);
    state.counters["libraries_us"] = perFrame(libraries);
    state.counters["frame_over_libraries"] = spent / libraries;
    state.counters["missions"] = static_cast<double>(seed);
    state.counters["loose_bodies"] = looks > 0 ? static_cast<double>(loose) / looks : 0.0;
    state.counters["asleep_share"] = loose > 0 ? static_cast<double>(asleep) / loose : 0.0;
}
// Arguments: bot (0 is the same frames unplayed), scene (2 desert, 3 mountain, 4 harbour, 5 frozen).
BENCHMARK(BM_CombatFrame)
    ->ArgNames({"bot", "scene"})
    ->ArgsProduct({{1, 0}, {2, 3, 4, 5}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(12000)
    ->UseRealTime();

}  // namespace
