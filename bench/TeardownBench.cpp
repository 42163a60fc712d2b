// Taking a world of bodies apart: a pile of resting balls, each a rigid body with a collider touching its
// neighbours, destroyed whole. The cost per body at 2048 bodies against 256 shows whether removal grows
// linearly; a removal that searched every other body would make it eight times as dear.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace {

std::unique_ptr<fl::Engine> pileOfBalls(int balls) {
    const auto dir = std::filesystem::temp_directory_path() / "fireline-bench-teardown";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
    fl::EngineOptions options;
    options.assetsDir = dir;
    options.dataDir = dir / "data";
    auto engine = std::make_unique<fl::Engine>(options);
    fl::GameObject& floor = engine->world().createObject("Floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<fl::BoxCollider>()->setSize({200.0f, 1.0f, 200.0f});
    constexpr int kRow = 32;
    for (int i = 0; i < balls; ++i) {
        fl::GameObject& ball = engine->world().createObject("Ball");
        const int layer = i / (kRow * kRow);
        const int k = i % (kRow * kRow);
        // Touching their neighbours in a square: every ball has contacts to end.
        ball.transform().setPosition({static_cast<float>(k % kRow) * 0.99f, 0.5f + static_cast<float>(layer),
                                      static_cast<float>(k / kRow) * 0.99f});
        ball.addComponent<fl::SphereCollider>();
        ball.addComponent<fl::Rigidbody>();
    }
    for (int i = 0; i < 5; ++i) {
        engine->frame(1.0f / 60.0f);
    }
    return engine;
}

void BM_TeardownBodies(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<fl::Engine> engine = pileOfBalls(balls);
        state.ResumeTiming();
        engine.reset();
    }
    state.counters["us_per_body"] =
        benchmark::Counter(static_cast<double>(balls) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TeardownBodies)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
