// The player's cost: a mission frame with the player walking in a circle and turning against the same
// frame with the player standing still, and one physics step's worth of the body's probes through our
// physics layer against the same probes asked of Bullet directly, on the same shapes.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "FreshEngineOptions.h"
#include "app/GameTypes.h"
#include "mission/MyNPCWaveManager.h"
#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace {

// Each frame call is given this fixed step, so the simulated time advances equally whatever the
// real speed of the machine.
constexpr float kFrame = 1.0f / 60.0f;

// Range 0: the player stands; 1: it walks in a circle, turning all the while.
void BM_MissionFramePlayer(benchmark::State& state) {
    fl::Engine engine(fl::bench::freshEngineOptions("fireline-bench-player-frame"), fl::registerGameTypes);
    // The result of loadSceneNow tests true on failure, so this is the failing branch.
    if (engine.loadSceneNow(2)) {
        state.SkipWithError("the mission scene does not load");
        return;
    }
    fl::MyNPCWaveManager::instance()->StopClock();
    if (state.range(0) == 1) {
        engine.input().setAxis("Joystick Move Y", 0.8f);
        engine.input().setAxis("Joystick Look X", 0.5f);
        engine.input().setAxis("Mouse Y", 0.05f);
    }
    // Two seconds of game time (120 / 60) run first, so the loop below times a mission already
    // under way with the axes applied.
    for (int i = 0; i < 120; ++i) {
        engine.frame(kFrame);
    }
    for (auto _ : state) {
        engine.frame(kFrame);
    }
}
BENCHMARK(BM_MissionFramePlayer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The shapes both sides probe: a floor, a wall ahead and a step beside it.
struct Box {
    fl::Vector3 centre, size;
};
// Each entry is a centre and a full size. The floor's top lies at -0.5 + 0.5 = 0, the wall's near
// face at z = 2 - 0.2 = 1.8, and the step covers x from 2 to 4 with its top at 0.3 + 0.3 = 0.6.
const std::vector<Box> kBoxes{
    {{0, -0.5f, 0}, {100, 1, 100}}, {{0, 1.5f, 2}, {6, 3, 0.4f}}, {{3, 0.3f, 1}, {2, 0.6f, 2}}};
const fl::Vector3 kCentre{0, 1, 0};
const fl::Vector3 kForward{0, 0, 1};
const fl::Vector3 kDown{0, -1, 0};

void BM_WalkerProbesOurLayer(benchmark::State& state) {
    fl::Engine engine(fl::bench::freshEngineOptions("fireline-bench-player-probes"), {});
    for (const Box& b : kBoxes) {
        fl::GameObject& o = engine.world().createObject("Box");
        o.transform().setPosition(b.centre);
        o.addComponent<fl::BoxCollider>()->setSize(b.size);
    }
    engine.frame(0.02f);
    fl::PhysicsSystem& p = engine.physics();
    const fl::Vector3 up{0, 1, 0};
    for (auto _ : state) {
        // Wall, ground, slope (two), step (three), headroom.
        benchmark::DoNotOptimize(
            p.capsuleCast(kCentre - up * 0.1f, kCentre + up * 0.1f, 0.2f, kForward, 0.45f));
        // The capsule's lowest point starts 1 - 0.405 = 0.595 above the floor, so a sweep of 1.08
        // reaches it.
        benchmark::DoNotOptimize(p.capsuleCast(kCentre, kCentre + up * 0.4f, 0.405f, kDown, 1.08f));
        benchmark::DoNotOptimize(p.raycast(kCentre, kDown, 2.6f));
        benchmark::DoNotOptimize(p.raycast(kCentre + kForward * 0.45f, kDown, 2.6f));
        benchmark::DoNotOptimize(p.raycast({0, 0.35f, 0}, kForward, 0.8f));
        benchmark::DoNotOptimize(p.raycast({0, 0.8f, 0}, kForward, 0.8f));
        benchmark::DoNotOptimize(p.raycast({0, 0.8f, 0.8f}, kDown, 0.8f));
        // The capsule spans heights 0.55 - 0.36 = 0.19 to 1.55 + 0.36 = 1.91, so it clears the
        // floor and meets none of the boxes.
        benchmark::DoNotOptimize(p.checkCapsule({0, 0.55f, 0}, {0, 1.55f, 0}, 0.36f));
    }
}
BENCHMARK(BM_WalkerProbesOurLayer);

btVector3 bt(const fl::Vector3& v) {
    return {v.x, v.y, v.z};
}

// Bullet calls this for each contact point, and the flag only ever goes from false to true. A used
// instance would keep its old answer, so each test needs a new one.
struct OverlapFound : btCollisionWorld::ContactResultCallback {
    bool found = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        found = true;
        return 0;
    }
};

// Turns a direction and a length into the two end points Bullet wants; dir must be a unit vector
// for length to be a distance.
bool ray(btCollisionWorld& world, const fl::Vector3& from, const fl::Vector3& dir, float length) {
    btCollisionWorld::ClosestRayResultCallback cb(bt(from), bt(from + dir * length));
    world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    return cb.hasHit();
}

// Moves the shape's centre from at, without rotation, so the capsules stay upright along Bullet's
// Y axis.
bool sweep(btCollisionWorld& world, const btConvexShape& shape, const fl::Vector3& at, const fl::Vector3& dir,
           float length) {
    btTransform from(btQuaternion::getIdentity(), bt(at));
    btTransform to(btQuaternion::getIdentity(), bt(at + dir * length));
    btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
    world.convexSweepTest(&shape, from, to, cb);
    return cb.hasHit();
}

void BM_WalkerProbesBulletDirect(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const Box& b : kBoxes) {
        // btBoxShape takes half extents, while Box holds full sizes.
        shapes.push_back(std::make_unique<btBoxShape>(bt(b.size * 0.5f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.centre)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    world.updateAabbs();
    // Bullet's capsule height is the distance between the two end-sphere centres, without the
    // caps. The ends at ±0.1 in the other benchmark therefore become 0.2 here, and the headroom
    // ends at 0.55 and 1.55 become 1.0 about a centre of 1.05.
    btCapsuleShape wall(0.2f, 0.2f);
    btCapsuleShape ground(0.405f, 0.4f);
    btCapsuleShape head(0.36f, 1.0f);
    btCollisionObject headroom;
    headroom.setCollisionShape(&head);
    headroom.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.05f, 0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweep(world, wall, kCentre, kForward, 0.45f));
        // A Bullet capsule is placed by its centre: ends at 1 and 1.4 have their middle at 1.2,
        // hence the 0.2 added.
        benchmark::DoNotOptimize(sweep(world, ground, kCentre + fl::Vector3{0, 0.2f, 0}, kDown, 1.08f));
        benchmark::DoNotOptimize(ray(world, kCentre, kDown, 2.6f));
        benchmark::DoNotOptimize(ray(world, kCentre + kForward * 0.45f, kDown, 2.6f));
        benchmark::DoNotOptimize(ray(world, {0, 0.35f, 0}, kForward, 0.8f));
        benchmark::DoNotOptimize(ray(world, {0, 0.8f, 0}, kForward, 0.8f));
        benchmark::DoNotOptimize(ray(world, {0, 0.8f, 0.8f}, kDown, 0.8f));
        OverlapFound overlap;
        world.contactTest(&headroom, overlap);
        benchmark::DoNotOptimize(overlap.found);
    }
    // Locals die in reverse order, so the objects would be gone before the world, whose destructor
    // still visits whatever is in its list. They must be taken out first.
    for (auto& o : objects) {
        world.removeCollisionObject(o.get());
    }
}
BENCHMARK(BM_WalkerProbesBulletDirect);

}  // namespace
