/*
 * Builds the game's engine over a data folder that outlives it, so relaunch() starts from what was
 * saved, with the same seed and device.
 */
#include "support/GameEngine.h"

#include "app/GameTypes.h"

namespace fl::test {

GameEngine::GameEngine(std::uint64_t seed, std::optional<DeviceInfo> device)
    : seed_(seed), device_(std::move(device)) {
    relaunch();
}

void GameEngine::relaunch() {
    // The old engine goes first, so two never share the folder.
    engine_.reset();
    EngineOptions options;
    options.assetsDir = FIRELINE_ASSETS_DIR;
    options.dataDir = data_.path();
    options.seed = seed_;
    options.device = device_;
    engine_ = std::make_unique<Engine>(options, registerGameTypes);
}

void GameEngine::runSeconds(double seconds, float frameSeconds) {
    // The tiny margin keeps rounding from adding a frame.
    const double end = engine_->time().realTime() + seconds - 1e-9;
    while (engine_->time().realTime() < end) {
        engine_->frame(frameSeconds);
    }
}

}  // namespace fl::test
