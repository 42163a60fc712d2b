/*
 * Owns the world, the systems and the saved preferences, and drives them one frame at a time.
 * frame() takes input and time first, runs the fixed steps, then updates, systems, routines, late
 * updates and GUI, and renders after that. Destroyed objects and a requested scene change wait for
 * the end of the frame. loadSceneNow() does the change itself: it reads the new scene, removes the
 * old one, then wakes the new objects.
 */
#include "platform/Engine.h"

#include <chrono>
#include <cstdio>

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/PlatformTypes.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

namespace fl {

namespace {
Engine* g_current = nullptr;
}

Engine* Engine::current() {
    return g_current;
}

Engine::Engine(EngineOptions options, std::function<void(ComponentRegistry&)> registerTypes)
    : options_(std::move(options)),
      random_(options_.seed),
      links_(options_.headless ? LinkOpener::Mode::Record : LinkOpener::Mode::System, log_),
      device_(options_.device ? *options_.device : DeviceInfo::probe()),
      buildList_(BuildList::load(options_.assetsDir)) {
    log_.echoTo(options_.logEcho);
    store_ = PreferenceStore::open(options_.dataDir / "preferences.sqlite", log_);
    input_ = std::make_unique<InputSystem>(InputMapping::load(options_.assetsDir / "input.json", log_), log_);
    world_ = std::make_unique<World>(*this, registry_, time_, log_);
    addSystem(std::make_unique<AudioSystem>(*this));
    addSystem(std::make_unique<NavigationSystem>(*this));
    physics_ = &addSystem(std::make_unique<PhysicsSystem>(*this));
    registerPlatformTypes(registry_);
    if (registerTypes) {
        registerTypes(registry_);
    }
    // Set last, so current() does not give this engine while types are still being registered;
    // registerTypes has to use the registry it is handed.
    g_current = this;
}

// The order matters. Components hear of the quit while the world still exists, the world goes
// before the final flush so that anything stored during its teardown is included, and the systems
// outlive the objects that may use them.
Engine::~Engine() {
    quitApplication();
    world_.reset();
    // What the game could not save is said at the end, not only when the fault began.
    if (const auto unsaved = store_->finalFlush()) {
        log_.error(*unsaved);
    }
    systems_.clear();
    // An engine made later may have taken the place; its pointer must stay.
    if (g_current == this) {
        g_current = nullptr;
    }
}

std::optional<std::string> Engine::loadSceneNow(int index) {
    const SceneEntry* entry = buildList_.byIndex(index);
    if (entry == nullptr) {
        sceneError_ = "no scene with build index " + std::to_string(index);
        log_.error(*sceneError_);
        return sceneError_;
    }
    // Parse first: a bad file leaves the running scene as it was.
    const std::vector<GameObject*> before = world_->roots();
    SceneContent content;
    try {
        content = SceneLoader(*world_).loadFile(entry->file);
    } catch (const SceneError& e) {
        sceneError_ = e.what();
        log_.error(*sceneError_);
        return sceneError_;
    }
    // The list was taken before the load, so the new scene's roots cannot be among those destroyed
    // here.
    for (GameObject* root : before) {
        if (!root->survivesSceneLoads()) {
            world_->destroy(*root);
        }
    }
    world_->flushDestroys();
    // A store that could not write gets another chance at each scene change.
    if (!store_->canSave() || store_->hasPendingWrites()) {
        store_->retryPendingWrites();
    }
    activeScene_ = entry;
    sceneError_.reset();
    // Activation comes last: the new objects wake with the old scene gone, the scene clock reset,
    // and the systems and the listener already told of the scene.
    time_.resetSceneClock();
    for (const auto& system : systems_) {
        system->sceneLoaded(content);
    }
    if (sceneListener_) {
        sceneListener_(*entry);
    }
    world_->activateBatch(content.objects);
    return std::nullopt;
}

void Engine::loadScene(int index) {
    // Only noted here and carried out at the end of the frame. A later request in the same frame
    // replaces this one, while an unknown name leaves it standing.
    pendingScene_ = index;
}

void Engine::loadScene(std::string_view name) {
    if (const SceneEntry* entry = buildList_.byName(name)) {
        pendingScene_ = entry->index;
    } else {
        log_.error("no scene named " + std::string(name) + " in the build list");
    }
}

void Engine::runPhysicsSteps() {
    using Part = FrameTiming::Part;
    // A frame may run no step, one or several, depending on the time built up.
    while (time_.takeFixedStep()) {
        {
            const TimedScope timed(timing_, Part::Updates);
            world_->runFixedUpdate();
        }
        {
            const TimedScope timed(timing_, Part::Physics);
            for (const auto& system : systems_) {
                system->fixedStep(time_.fixedDeltaTime());
            }
        }
        const TimedScope timed(timing_, Part::Updates);
        world_->routines().resumePhysicsStep();
        // Objects made during this step get their start before the next step's fixed update.
        world_->runStarts();
    }
}

void Engine::quit() {
    if (!quitRequested_) {
        log_.info("Quit requested");
    }
    quitRequested_ = true;
}

void Engine::frame(float realSeconds) {
    using Part = FrameTiming::Part;
    input_->beginFrame();
    time_.beginFrame(realSeconds);
    log_.setFrame(time_.frameCount());
    if (input_->snapshot().key(kTimingOverlayKey).pressed) {
        timingShown_ = !timingShown_;
    }
    if (input_->snapshot().key(kDebugDrawKey).pressed) {
        debugLines_.setEnabled(!debugLines_.enabled());
    }
    debugLines_.beginFrame(time_.gameTime());
    {
        const TimedScope timed(timing_, Part::Updates);
        world_->runStarts();
    }
    runPhysicsSteps();
    {
        const TimedScope timed(timing_, Part::Updates);
        // Run again for objects made in the physics steps, so that they are started before their
        // first update.
        world_->runStarts();
        world_->runUpdate();
    }
    {
        const TimedScope timed(timing_, Part::Navigation);
        // Every system's frame step is counted under Navigation, not just the navigation system's.
        for (const auto& system : systems_) {
            system->frameStep(time_.deltaTime());
        }
    }
    {
        const TimedScope timed(timing_, Part::Updates);
        world_->routines().resumeFrame();
        world_->delayedCalls().runDue();
        world_->runLateUpdate();
        gui_.beginPass();
        world_->runGui();
    }
    store_->retryIfDue(std::chrono::steady_clock::now());
    showStoreState();
    showTiming();
    {
        const TimedScope timed(timing_, Part::Rendering);
        for (const auto& system : systems_) {
            system->render();
        }
    }
    world_->routines().resumeEndOfFrame();
    world_->flushDestroys();
    timing_.endFrame();
    // The scene is swapped here because no loop over the world's objects is running any more.
    applyPendingLoad();
}

// The last frame's timing over the scene, while the overlay key has it shown: beside the top left corner,
// where a mission keeps its map.
void Engine::showTiming() {
    constexpr float kTimingLeft = 240.0f;
    if (!timingShown_) {
        return;
    }
    // The depth is shared GUI state, so it is put back after drawing.
    const int depth = gui_.depth();
    gui_.setDepth(kStoreNoticeDepth);
    float y = 8.0f;
    for (std::size_t i = 0; i < FrameTiming::kParts; ++i) {
        const auto part = static_cast<FrameTiming::Part>(i);
        const FrameTiming::Figures& f = timing_.figures(part);
        char line[96];
        // The name is passed with its length, so it need not end in a null. The figures are in
        // seconds: 0.0042 prints as 4.20 ms. A line too long for the buffer is cut short.
        std::snprintf(line, sizeof line, "%.*s %.2f ms (worst %.2f)",
                      static_cast<int>(FrameTiming::name(part).size()), FrameTiming::name(part).data(),
                      f.last * 1e3, f.worst * 1e3);
        gui_.label(Rect{kTimingLeft, y, 360.0f, 24.0f}, line);
        y += 24.0f;
    }
    gui_.setDepth(depth);
}

// Over every scene, so a player never plays on believing progress is kept.
void Engine::showStoreState() {
    if (store_->canSave()) {
        return;
    }
    const int depth = gui_.depth();
    gui_.setDepth(kStoreNoticeDepth);
    gui_.label(Rect{16.0f, 684.0f, 520.0f, 28.0f}, std::string(kStoreNotice));
    gui_.setDepth(depth);
}

void Engine::applyPendingLoad() {
    if (!pendingScene_) {
        return;
    }
    // Copied and cleared before the load, so a scene requested by objects waking in the new scene
    // is kept for the next frame instead of being wiped.
    const int index = *pendingScene_;
    pendingScene_.reset();
    loadSceneNow(index);
}

void Engine::setApplicationPaused(bool paused) {
    forEachActiveComponent([paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::quitApplication() {
    // The destructor calls this too; the flag keeps components from being told twice.
    if (quitting_) {
        return;
    }
    quitting_ = true;
    forEachActiveComponent([](Component& c) { c.onApplicationQuit(); });
}

void Engine::forEachActiveComponent(const std::function<void(Component&)>& call) {
    for (const auto& object : world_->objects()) {
        // Objects that are switched off or about to be destroyed hear nothing of a pause or quit.
        if (!object->activeInHierarchy() || object->isPendingDestroy()) {
            continue;
        }
        for (const auto& c : object->components()) {
            if (c->isActiveAndEnabled()) {
                call(*c);
            }
        }
    }
}

}  // namespace fl
