#pragma once

#include <memory>
#include <optional>

#include "platform/Engine.h"
#include "support/TestEngine.h"

namespace fl::test {

// The game's own assets and component types over a temporary data folder.
class GameEngine {
  public:
    explicit GameEngine(std::uint64_t seed = 1, std::optional<DeviceInfo> device = std::nullopt);

    Engine* operator->() { return engine_.get(); }
    Engine& operator*() { return *engine_; }
    // A second launch of the game over the same saved state.
    void relaunch();
    void runSeconds(double seconds, float frameSeconds = 1.0f / 60.0f);

  private:
    TempDir data_;
    std::uint64_t seed_;
    std::optional<DeviceInfo> device_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace fl::test
