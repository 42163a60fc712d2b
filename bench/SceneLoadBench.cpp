#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

namespace {

// An engine over an empty build list; scene text is loaded straight into its world.
fl::EngineOptions sceneBenchOptions() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fireline-bench-scene-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
    fl::EngineOptions o;
    o.assetsDir = dir;
    o.dataDir = dir / "data";
    return o;
}

std::string nested(int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) {
        text += R"({"name": "n", "position": [1, 2, 3], "children": [)";
    }
    for (int i = 0; i < levels; ++i) {
        text += "]}";
    }
    return text + "]}";
}

// A flat scene of `count` objects: the size of a real level.
std::string flat(int count) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < count; ++i) {
        text += std::string(i == 0 ? "" : ",") + R"({"name": "o)" + std::to_string(i) +
                R"(", "position": [1, 2, 3], "children": [{"name": "c"}]})";
    }
    return text + "]}";
}

void loadOnce(benchmark::State& state, const std::string& text, bool shouldFail) {
    fl::Engine engine(sceneBenchOptions());
    for (auto _ : state) {
        bool failed = false;
        try {
            const fl::SceneContent content = fl::SceneLoader(engine.world()).loadText(text, "bench.json");
            for (fl::GameObject* o : content.objects) {
                if (o->transform().parent() == nullptr) {
                    engine.world().destroy(*o);
                }
            }
            engine.world().flushDestroys();
        } catch (const fl::SceneError& e) {
            failed = true;
            benchmark::DoNotOptimize(e.what());
        }
        if (failed != shouldFail) {
            state.SkipWithError(shouldFail ? "the hostile file loaded" : "the good file failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The baseline: a well-formed scene of 500 objects with a child each, built and removed again.
void BM_SceneLoadFlat500(benchmark::State& state) {
    loadOnce(state, flat(500), false);
}
BENCHMARK(BM_SceneLoadFlat500)->Unit(benchmark::kMillisecond);

// The deepest nesting allowed, built.
void BM_SceneLoadNested64(benchmark::State& state) {
    loadOnce(state, nested(64), false);
}
BENCHMARK(BM_SceneLoadNested64)->Unit(benchmark::kMillisecond);

// 13,000 levels: refused at the nesting limit while parsing, long before the file's end.
void BM_SceneRefuseNested13000(benchmark::State& state) {
    loadOnce(state, nested(13000), true);
}
BENCHMARK(BM_SceneRefuseNested13000)->Unit(benchmark::kMillisecond);

// 65 levels: parsed whole, refused by the builder at the 65th level.
void BM_SceneRefuseNested65(benchmark::State& state) {
    loadOnce(state, nested(65), true);
}
BENCHMARK(BM_SceneRefuseNested65)->Unit(benchmark::kMillisecond);

// A name of 1 MiB, refused as an overlong text.
void BM_SceneRefuseLongName(benchmark::State& state) {
    loadOnce(state, R"({"objects": [{"name": ")" + std::string(1 << 20, 'a') + R"("}]})", true);
}
BENCHMARK(BM_SceneRefuseLongName)->Unit(benchmark::kMillisecond);

}  // namespace
