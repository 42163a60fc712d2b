#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/DebugLines.h"
#include "platform/render/RuntimePictures.h"
#include "platform/scene/BuildList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/Log.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Random.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/FrameTiming.h"
#include "platform/time/Time.h"
#include "platform/ui/Gui.h"
#include "platform/world/EngineSystem.h"
#include "platform/world/World.h"

namespace fl {

class InputSystem;
class PhysicsSystem;

struct EngineOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;  // holds the preference store
    std::uint64_t seed = 1;
    bool headless = true;
    std::optional<DeviceInfo> device;  // defaults to this machine's
    std::FILE* logEcho = nullptr;      // log lines are also written here as they come
};

// The running game: clocks, the scene objects, the scenes of the build list and the services every
// component reaches. Its frame runs the phases in a fixed order.
class Engine {
  public:
    // Shown on screen while the preference store cannot write its file.
    static constexpr std::string_view kStoreNotice = "Progress cannot be saved";
    static constexpr int kStoreNoticeDepth = -1000;  // in front of everything

    // Throws SceneError when the build list cannot be read.
    explicit Engine(EngineOptions options, std::function<void(ComponentRegistry&)> registerTypes = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine this process runs; class-wide accessors of the game reach their services through it.
    static Engine* current();

    Log& log() { return log_; }
    // Where the frames' wall time goes; the overlay key (F3) shows it over the game.
    FrameTiming& timing() { return timing_; }
    const FrameTiming& timing() const { return timing_; }
    bool timingShown() const { return timingShown_; }
    void setTimingShown(bool shown) { timingShown_ = shown; }
    // Lines drawn over the scene (F4 in a window): colliders, the navigation mesh, sight and shot rays.
    DebugLines& debugLines() { return debugLines_; }
    const DebugLines& debugLines() const { return debugLines_; }
    static constexpr int kDebugDrawKey = 61;      // F4
    static constexpr int kTimingOverlayKey = 60;  // F3, as a scancode
    Time& time() { return time_; }
    // The device's date and time (the daily rewards' clock); tests set it.
    DeviceClock& clock() { return clock_; }
    Random& random() { return random_; }
    PreferenceStore& store() { return *store_; }
    LinkOpener& links() { return links_; }
    // Pictures made or received while running, which interface Images can show by name.
    RuntimePictures& runtimePictures() { return runtimePictures_; }
    World& world() { return *world_; }
    ComponentRegistry& registry() { return registry_; }
    Gui& gui() { return gui_; }
    // This frame's input through snapshot(); the window feeds it events.
    InputSystem& input() { return *input_; }
    PhysicsSystem& physics() { return *physics_; }
    const BuildList& buildList() const { return buildList_; }
    const DeviceInfo& device() const { return device_; }
    const EngineOptions& options() const { return options_; }

    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level) { qualityLevel_ = level; }

    template <class S>
    S& addSystem(std::unique_ptr<S> system);
    template <class S>
    S* system() const;

    // Loads a scene now, replacing the current one. Objects that survive scene loads stay. On a fault
    // the current scene stays and the error is returned.
    std::optional<std::string> loadSceneNow(int index);
    // Loads at the end of this frame.
    void loadScene(int index);
    void loadScene(std::string_view name);
    int activeSceneIndex() const { return activeScene_ ? activeScene_->index : -1; }
    std::string activeSceneName() const { return activeScene_ ? activeScene_->name : std::string(); }
    // The fault of the last scene load, if it failed.
    const std::optional<std::string>& sceneError() const { return sceneError_; }
    void onSceneChanged(std::function<void(const SceneEntry&)> listener) {
        sceneListener_ = std::move(listener);
    }

    // The game asks to end (an exit dialog's yes): the run stops after this frame.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // One frame of `realSeconds`.
    void frame(float realSeconds);
    void setApplicationPaused(bool paused);
    // Tells every active component that the application ends; only the first call does anything. The
    // engine calls it itself when it goes, if nobody did before.
    void quitApplication();

  private:
    void runPhysicsSteps();
    void applyPendingLoad();
    void showStoreState();
    void forEachActiveComponent(const std::function<void(Component&)>& call);
    void showTiming();

    EngineOptions options_;
    Log log_;
    FrameTiming timing_;
    DebugLines debugLines_;
    bool timingShown_ = false;
    Time time_;
    DeviceClock clock_;
    Random random_;
    ComponentRegistry registry_;
    std::unique_ptr<PreferenceStore> store_;
    LinkOpener links_;
    RuntimePictures runtimePictures_;
    DeviceInfo device_;
    Gui gui_;
    BuildList buildList_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    PhysicsSystem* physics_ = nullptr;
    const SceneEntry* activeScene_ = nullptr;
    std::optional<int> pendingScene_;
    std::optional<std::string> sceneError_;
    std::function<void(const SceneEntry&)> sceneListener_;
    int qualityLevel_ = 0;
    bool quitting_ = false;
    bool quitRequested_ = false;
};

template <class S>
S& Engine::addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
}

template <class S>
S* Engine::system() const {
    for (const auto& s : systems_) {
        if (auto* typed = dynamic_cast<S*>(s.get())) {
            return typed;
        }
    }
    return nullptr;
}

}  // namespace fl
