// Cost of the engine's frame-update dispatch over 10,000 components, against the floor of a bare loop of
// virtual calls over the same number of objects.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace {

constexpr int kComponents = 10000;

class Ticker : public fl::Component {
  public:
    static constexpr const char* kTypeName = "Ticker";
    void update() override { benchmark::DoNotOptimize(++ticks); }
    long ticks = 0;
};

struct BareBase {
    virtual ~BareBase() = default;
    virtual void update() = 0;
};

struct BareTicker final : BareBase {
    void update() override { benchmark::DoNotOptimize(++ticks); }
    long ticks = 0;
};

std::filesystem::path benchDir() {
    const auto dir = std::filesystem::temp_directory_path() / "fireline-bench-frame";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
    return dir;
}

void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> items;
    for (int i = 0; i < kComponents; ++i) {
        items.push_back(std::make_unique<BareTicker>());
    }
    for (auto _ : state) {
        for (const auto& item : items) {
            item->update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BareVirtualLoop);

// An engine over an empty build list holding kComponents tickers, one per object.
struct TickerWorld {
    TickerWorld() : engine(options(), [](fl::ComponentRegistry& r) { r.add<Ticker>(); }) {
        for (int i = 0; i < kComponents; ++i) {
            tickers.push_back(engine.world().createObject("T").addComponent<Ticker>());
        }
    }
    static fl::EngineOptions options() {
        const auto dir = benchDir();
        fl::EngineOptions o;
        o.assetsDir = dir;
        o.dataDir = dir / "data";
        return o;
    }
    fl::Engine engine;
    std::vector<fl::Component*> tickers;
};

// The floor for the engine's own objects: the same components' update called by a plain loop, so the
// ratio to BM_EngineUpdatePhase is what the engine's dispatch adds.
void BM_BareLoopOverEngineComponents(benchmark::State& state) {
    TickerWorld w;
    for (auto _ : state) {
        for (fl::Component* item : w.tickers) {
            item->update();
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_BareLoopOverEngineComponents);

void BM_EngineUpdatePhase(benchmark::State& state) {
    TickerWorld w;
    w.engine.frame(1.0f / 60);
    for (auto _ : state) {
        w.engine.world().runUpdate();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineUpdatePhase);

// A whole headless frame with the same components: every phase, clocks and bookkeeping included.
void BM_EngineWholeFrame(benchmark::State& state) {
    TickerWorld w;
    for (auto _ : state) {
        w.engine.frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineWholeFrame);

}  // namespace
