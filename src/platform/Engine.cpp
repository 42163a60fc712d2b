#include "platform/Engine.h"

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
    g_current = this;
}

Engine::~Engine() {
    quitApplication();
    world_.reset();
    systems_.clear();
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
    while (time_.takeFixedStep()) {
        world_->runFixedUpdate();
        for (const auto& system : systems_) {
            system->fixedStep(time_.fixedDeltaTime());
        }
        world_->routines().resumePhysicsStep();
        world_->runStarts();
    }
}

void Engine::frame(float realSeconds) {
    input_->beginFrame();
    time_.beginFrame(realSeconds);
    world_->runStarts();
    runPhysicsSteps();
    world_->runStarts();
    world_->runUpdate();
    for (const auto& system : systems_) {
        system->frameStep(time_.deltaTime());
    }
    world_->routines().resumeFrame();
    world_->delayedCalls().runDue();
    world_->runLateUpdate();
    gui_.beginPass();
    world_->runGui();
    showStoreState();
    for (const auto& system : systems_) {
        system->render();
    }
    world_->routines().resumeEndOfFrame();
    world_->flushDestroys();
    applyPendingLoad();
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
    const int index = *pendingScene_;
    pendingScene_.reset();
    loadSceneNow(index);
}

void Engine::setApplicationPaused(bool paused) {
    forEachActiveComponent([paused](Component& c) { c.onApplicationPause(paused); });
}

void Engine::quitApplication() {
    if (quitting_) {
        return;
    }
    quitting_ = true;
    forEachActiveComponent([](Component& c) { c.onApplicationQuit(); });
}

void Engine::forEachActiveComponent(const std::function<void(Component&)>& call) {
    for (const auto& object : world_->objects()) {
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
