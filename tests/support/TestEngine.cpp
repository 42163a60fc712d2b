/*
 * Provides temporary folders and an engine that runs on scenes given as text. The constructor
 * writes the scene files and their list before relaunch() builds the engine over them; later
 * relaunches keep both folders, so saved data carries over.
 */
#include "support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fl::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates parallel test processes and the counter separates folders within
    // one. Anything left under the same name is cleared first.
    path_ = std::filesystem::temp_directory_path() /
            ("fireline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ignored);
}

TestEngine::TestEngine(std::map<int, std::string> scenes,
                       std::function<void(ComponentRegistry&)> registerTypes, std::uint64_t seed)
    : registerTypes_(std::move(registerTypes)), seed_(seed) {
    const auto scenesDir = assets_.path() / "scenes";
    std::filesystem::create_directories(scenesDir);
    nlohmann::json list = {{"scenes", nlohmann::json::array()}};
    for (const auto& [index, text] : scenes) {
        const std::string file = "scene" + std::to_string(index) + ".json";
        // The temporary stream closes at the end of the statement, so the file is complete. Index
        // 2 gives scene2.json, listed as "Scene2".
        std::ofstream(scenesDir / file) << text;
        list["scenes"].push_back(
            {{"index", index}, {"name", "Scene" + std::to_string(index)}, {"file", file}});
    }
    std::ofstream(scenesDir / "build.json") << list.dump();
    relaunch();
}

void TestEngine::relaunch() {
    engine_.reset();
    EngineOptions options;
    options.assetsDir = assets_.path();
    options.dataDir = data_.path();
    options.seed = seed_;
    engine_ = std::make_unique<Engine>(options, registerTypes_);
}

void TestEngine::runSeconds(double seconds, float frameSeconds) {
    const double end = engine_->time().realTime() + seconds - 1e-9;
    // Ends by the engine's own clock, so each frame has to move real time forward.
    while (engine_->time().realTime() < end) {
        engine_->frame(frameSeconds);
    }
}

}  // namespace fl::test
