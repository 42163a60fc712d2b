// The cost of death in the first mission: a frame with eight soldiers while one of them falls as a ragdoll,
// against the same frame with all eight alive; and one hit through a body part against one straight on
// the soldier's hit points.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameTypes.h"
#include "mission/MyNPCWaveManager.h"
#include "npc/AI.h"
#include "npc/CharacterDamage.h"
#include "npc/LocationDamage.h"
#include "platform/Engine.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

fl::EngineOptions options(const char* name) {
    fl::EngineOptions o;
    o.assetsDir = FIRELINE_ASSETS_DIR;
    o.dataDir = std::filesystem::temp_directory_path() / name;
    return o;
}

void runFor(fl::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        engine.frame(kFrame);
    }
}

fl::CharacterDamage* anEnemy(fl::Engine& engine) {
    for (const auto& object : engine.world().objects()) {
        const fl::AI* brain = object->getComponent<fl::AI>();
        fl::CharacterDamage* damage = object->getComponent<fl::CharacterDamage>();
        if (brain && damage && brain->factionNumber() == 2 && brain->enabled() && !object->isTemplate()) {
            return damage;
        }
    }
    return nullptr;
}

// Eight soldiers on the map; with range 1 one of them is shot dead just before the measured frames, so
// they cover its two seconds of falling.
void BM_MissionFrameWithARagdollFalling(benchmark::State& state) {
    fl::Engine engine(options("fireline-bench-ragdoll"), fl::registerGameTypes);
    if (engine.loadSceneNow(2)) {
        state.SkipWithError("the mission scene does not load");
        return;
    }
    fl::MyNPCWaveManager& manager = *fl::MyNPCWaveManager::instance();
    manager.StopClock();
    runFor(engine, 1.0);
    manager.startRoutine(manager.SpawnEnemies(5));
    runFor(engine, 16.0);
    fl::CharacterDamage* enemy = anEnemy(engine);
    if (manager.soldiersSpawned() != 8 || enemy == nullptr) {
        state.SkipWithError("the soldiers did not all arrive");
        return;
    }
    if (state.range(0) == 1) {
        enemy->ApplyDamage(enemy->remainingHitPoints(), {0, 0, 1},
                           enemy->transform().position() - fl::Vector3{0, 0, 5}, nullptr, true, false);
    }
    for (auto _ : state) {
        engine.frame(kFrame);
    }
}
BENCHMARK(BM_MissionFrameWithARagdollFalling)->Arg(0)->Arg(1)->Iterations(120)->Unit(benchmark::kMicrosecond);

// range 0: straight on the soldier's hit points; range 1: through its chest, multiplier and all.
void BM_OneHit(benchmark::State& state) {
    fl::Engine engine(options("fireline-bench-hit"), fl::registerGameTypes);
    if (engine.loadSceneNow(2)) {
        state.SkipWithError("the mission scene does not load");
        return;
    }
    runFor(engine, 4.0);
    fl::CharacterDamage* enemy = anEnemy(engine);
    fl::Transform* chest = enemy ? enemy->transform().find("Chest") : nullptr;
    if (chest == nullptr) {
        state.SkipWithError("no enemy with a chest");
        return;
    }
    fl::LocationDamage& part = *chest->gameObject().getComponent<fl::LocationDamage>();
    const fl::Vector3 from = enemy->transform().position() - fl::Vector3{0, 0, 5};
    const bool throughPart = state.range(0) == 1;
    for (auto _ : state) {
        // A scratch: the soldier never dies while it is measured.
        if (throughPart) {
            part.ApplyDamage(1e-6f, {0, 0, 1}, from, nullptr, true, false);
        } else {
            enemy->ApplyDamage(1e-6f, {0, 0, 1}, from, nullptr, true, false);
        }
    }
}
BENCHMARK(BM_OneHit)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
