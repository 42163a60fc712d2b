// What the player's shots cost: a shotgun round resolved through the weapon against the same number of
// rays cast on a bare Bullet world of the mission's boxes, and a mission frame firing against one idle.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "FreshEngineOptions.h"
#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Random.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/SceneFields.h"
#include "weapons/WeaponBehavior.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

// The mission with the given weapon in the player's hand and a magazine that never runs dry.
std::unique_ptr<fl::Engine> mission(const char* name, const char* weapon) {
    // The caller owns the engine and gets null when the scene does not load; loadSceneNow gives a
    // true result on failure. References taken from this engine's world must not outlive it.
    auto engine = std::make_unique<fl::Engine>(fl::bench::freshEngineOptions(name), fl::registerGameTypes);
    if (engine->loadSceneNow(2)) {
        return nullptr;
    }
    // 3 s of game time, so that the mission's first frames are not part of what is measured.
    for (int i = 0; i < 180; ++i) {
        engine->frame(kFrame);
    }
    fl::World& world = engine->world();
    for (const char* w : {"Pistol", "Rifle", "Shotgun", "Knife"}) {
        // Switches on the named weapon and switches off the other three. The lookup has to include
        // inactive objects, because a plain find could miss a weapon that is put away. Turning one
        // side into a std::string makes the comparison one of text and not of pointers.
        world.findIncludingInactive(std::string("CameraRig/MainCamera/Weapons/") + w)
            ->setActive(w == std::string(weapon));
    }
    return engine;
}

// Expects the weapon that mission() made active, and dereferences what it finds without a check.
// Both the clip size and the rounds left are set to 2^30, about a billion, so no reload interrupts
// the timing.
fl::WeaponBehavior& inHand(fl::Engine& engine, const char* weapon) {
    auto* w = engine.world()
                  .find(std::string("CameraRig/MainCamera/Weapons/") + weapon)
                  ->getComponent<fl::WeaponBehavior>();
    fl::test::loadFields(*w, {{"bulletsPerClip", 1 << 30}, {"bulletsLeft", 1 << 30}});
    return *w;
}

// The mission's static boxes in a Bullet world of their own.
class BareBoxes {
  public:
    // Copies the boxes once, as they stand at the time of the call. Triggers, inactive objects and
    // templates are left out, and later changes in the engine's world do not reach this one.
    explicit BareBoxes(const fl::World& world)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
        for (const auto& object : world.objects()) {
            const auto* box = object->getComponent<fl::BoxCollider>();
            if (box == nullptr || box->isTrigger() || !object->activeInHierarchy() || object->isTemplate()) {
                continue;
            }
            const fl::Transform& t = object->transform();
            // Bullet wants half extents in world units, so the size is scaled first and then
            // halved: a size of 2, 1, 4 under a scale of 1, 3, 1 gives 1, 1.5, 2.
            const fl::Vector3 half = box->size().scaled(t.lossyScale()) * 0.5f;
            shapes_.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
            auto body = std::make_unique<btCollisionObject>();
            // The collider's centre is local to its object. Taking it through the whole transform
            // puts a box with an offset centre in the right place even when the object is turned
            // or scaled.
            const fl::Vector3 c = t.transformPoint(box->center());
            const fl::Quaternion r = t.rotation();
            body->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(c.x, c.y, c.z)));
            body->setCollisionShape(shapes_.back().get());
            world_.addCollisionObject(body.get());
            bodies_.push_back(std::move(body));
        }
        world_.updateAabbs();
    }
    // The bodies are declared after world_ and are destroyed before it, so they are taken out of
    // the world here while both still exist.
    ~BareBoxes() {
        for (auto& b : bodies_) {
            world_.removeCollisionObject(b.get());
        }
    }

    // A round as the weapon casts it: per pellet an aim ray and the shot itself.
    int round(const fl::Vector3& from, const fl::Vector3& forward, float spread, float range, int pellets,
              fl::Random& random) const {
        int hits = 0;
        // Eight pellets make 16 rays, each with its own two random numbers. For a value() between
        // 0 and 1 the offset lies within plus or minus spread: with a spread of 0.1, a value of
        // 0.25 gives 0.05. The sum is normalised before it is multiplied by range, so the spread
        // never changes a ray's length.
        for (int i = 0; i < 2 * pellets; ++i) {
            const fl::Vector3 d = (forward + fl::Vector3{spread * (1 - 2 * random.value()),
                                                         spread * (1 - 2 * random.value()), 0.0f})
                                      .normalized() *
                                  range;
            const btVector3 a(from.x, from.y, from.z);
            const btVector3 b(from.x + d.x, from.y + d.y, from.z + d.z);
            btCollisionWorld::ClosestRayResultCallback callback(a, b);
            callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            world_.rayTest(a, b, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
        return hits;
    }

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    mutable btCollisionWorld world_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> bodies_;
};

// Rounds of eight pellets through our layer and the weapon, and the same rays on bare Bullet, in turn.
void BM_ShotgunRoundRatio(benchmark::State& state) {
    auto engine = mission("fireline-bench-weapon-round", "Shotgun");
    if (!engine) {
        state.SkipWithError("the mission scene did not load");
        return;
    }
    fl::WeaponBehavior& shotgun = inHand(*engine, "Shotgun");
    const BareBoxes bare(engine->world());
    const fl::Transform& cam = engine->world().find("CameraRig/MainCamera")->transform();
    // A fixed seed gives the bare rays the same sequence of directions on every run.
    fl::Random random(3);
    Clock::duration bareTime{};
    Clock::duration oursTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bare.round(cam.position(), cam.forward(), shotgun.spread(), shotgun.reach(),
                                            shotgun.pellets(), random));
        const auto t1 = Clock::now();
        // No engine frame runs inside this loop, so the time covers only what the routine does
        // before startRoutine returns.
        shotgun.startRoutine(shotgun.FireOneShot(), "FireOneShot");
        benchmark::DoNotOptimize(shotgun.lastShotEffects().size());
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        oursTime += t2 - t1;
    }
    // Divides by our own summed time and not by the loop's, which also holds the bare rays: 10,000
    // rounds in 0.5 s give 20,000.
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) /
                                                        std::chrono::duration<double>(oursTime).count());
    state.counters["ours_over_bullet"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(bareTime).count();
}
BENCHMARK(BM_ShotgunRoundRatio)->MinTime(1.0);

// One mission frame with "Fire" held on the rifle, then one with it let go, in turn.
void BM_MissionFrameFiringRatio(benchmark::State& state) {
    auto engine = mission("fireline-bench-weapon-frame", "Rifle");
    if (!engine) {
        state.SkipWithError("the mission scene did not load");
        return;
    }
    fl::WeaponBehavior& rifle = inHand(*engine, "Rifle");
    Clock::duration idleTime{};
    Clock::duration firingTime{};
    // The count is taken before the loop, so that only shots fired inside it enter the average.
    const int before = rifle.shotsFired();
    for (auto _ : state) {
        // The button is set before the clock is read and stays down for just one frame. Firing and
        // idle frames alternate in the same mission, so slow changes in its load fall on both
        // sums.
        engine->input().setButton("Fire", true);
        const auto t0 = Clock::now();
        engine->frame(kFrame);
        const auto t1 = Clock::now();
        engine->input().setButton("Fire", false);
        engine->frame(kFrame);
        const auto t2 = Clock::now();
        firingTime += t1 - t0;
        idleTime += t2 - t1;
    }
    // Shows how much firing the ratio really contains, as a held button need not give a shot in
    // each frame: 300 shots in 600 iterations give 0.5.
    state.counters["shots_per_firing_frame"] =
        static_cast<double>(rifle.shotsFired() - before) / static_cast<double>(state.iterations());
    state.counters["firing_over_idle"] =
        std::chrono::duration<double>(firingTime).count() / std::chrono::duration<double>(idleTime).count();
}
// A fixed count, so each run plays the same stretch of the mission: 600 pairs are 1200 frames, or
// 20 s of game time.
BENCHMARK(BM_MissionFrameFiringRatio)->Iterations(600);

}  // namespace
