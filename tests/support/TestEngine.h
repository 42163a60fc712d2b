#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace fl::test {

// A folder that is removed with its contents when the test ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// An engine over a temporary assets folder holding the given scenes (build index → scene JSON) and a
// temporary data folder.
class TestEngine {
  public:
    explicit TestEngine(std::map<int, std::string> scenes = {},
                        std::function<void(ComponentRegistry&)> registerTypes = {}, std::uint64_t seed = 1);

    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    const std::filesystem::path& assetsDir() const { return assets_.path(); }

    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void runSeconds(double seconds, float frameSeconds = 1.0f / 60.0f);
    // Rebuilds the engine over the same folders, as a second launch of the game would.
    void relaunch();

  private:
    TempDir assets_;
    TempDir data_;
    std::function<void(ComponentRegistry&)> registerTypes_;
    std::uint64_t seed_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace fl::test
