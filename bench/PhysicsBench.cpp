// Ray casts in a field of 1,000 boxes through the engine's physics layer, against the same rays cast
// straight into a bare Bullet world holding the same boxes. The ratio benchmark times both in turn over
// the same rays and reports ours / Bullet's; the budget is 1.1. A second pair steps both worlds with
// falling balls added, to show what keeping objects and contacts in step costs.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "ThreadClock.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr int kSide = 10;  // boxes per edge of the cube of boxes
constexpr float kSpacing = 4.0f;
constexpr float kRayLength = 100.0f;
constexpr int kRays = 1024;
constexpr int kBalls = 64;

fl::Vector3 ballStart(int i) {
    return {(i % 8) * 4.0f - 14.0f + 1.0f, 22.0f + (i / 8) * 1.5f, (i / 8) * 4.0f - 14.0f};
}

fl::Vector3 boxCentre(int i) {
    const float half = (kSide - 1) * kSpacing * 0.5f;
    return {(i % kSide) * kSpacing - half, (i / kSide % kSide) * kSpacing - half,
            (i / (kSide * kSide)) * kSpacing - half};
}

struct Ray {
    fl::Vector3 origin;
    fl::Vector3 direction;
};

// Inside a box a ray means something else to the engine (it passes out of it), so the rays start in the
// gaps, where both worlds must agree.
bool insideABox(const fl::Vector3& p) {
    for (int i = 0; i < kSide * kSide * kSide; ++i) {
        const fl::Vector3 d = p - boxCentre(i);
        if (std::abs(d.x) <= 0.5f && std::abs(d.y) <= 0.5f && std::abs(d.z) <= 0.5f) {
            return true;
        }
    }
    return false;
}

std::vector<Ray> makeRays() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::normal_distribution<float> turn(0.0f, 1.0f);
    std::vector<Ray> rays;
    while (rays.size() < kRays) {
        const fl::Vector3 d{turn(random), turn(random), turn(random)};
        const fl::Vector3 origin{place(random), place(random), place(random)};
        if (d.length() > 1e-3f && !insideABox(origin)) {
            rays.push_back({origin, d.normalized()});
        }
    }
    return rays;
}

std::filesystem::path benchDir() {
    const auto dir = std::filesystem::temp_directory_path() / "fireline-bench-physics";
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
    return dir;
}

// The same boxes in a Bullet world made as the engine makes its own, nothing else around them.
class BareWorld {
  public:
    explicit BareWorld(bool balls = false)
        : dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          shape_({0.5f, 0.5f, 0.5f}) {
        objects_.reserve(kSide * kSide * kSide);
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&shape_);
            const fl::Vector3 c = boxCentre(i);
            object->getWorldTransform().setOrigin({c.x, c.y, c.z});
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(object.get());
            objects_.push_back(std::move(object));
        }
        if (balls) {
            for (int i = 0; i < kBalls; ++i) {
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ball_);
                ball_.calculateLocalInertia(1.0f, info.m_localInertia);
                auto body = std::make_unique<btRigidBody>(info);
                const fl::Vector3 p = ballStart(i);
                body->getWorldTransform().setOrigin({p.x, p.y, p.z});
                world_.addRigidBody(body.get());
                bodies_.push_back(std::move(body));
            }
        }
        world_.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 10; ++i) {
            world_.stepSimulation(0.02f, 0);
        }
    }
    ~BareWorld() {
        for (auto& b : bodies_) {
            world_.removeRigidBody(b.get());
        }
        for (auto& o : objects_) {
            world_.removeCollisionObject(o.get());
        }
    }

    // A step and what a game reads after it: the balls' poses and the touching pairs.
    void step() {
        world_.stepSimulation(0.02f, 0);
        for (const auto& b : bodies_) {
            benchmark::DoNotOptimize(b->getWorldTransform());
        }
        int touching = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            touching += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(touching);
    }

    // The distance to each ray's hit, or -1 for a miss.
    std::vector<float> distances(const std::vector<Ray>& rays) const {
        std::vector<float> out;
        for (const Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const fl::Vector3 end = r.origin + r.direction * kRayLength;
            btCollisionWorld::ClosestRayResultCallback callback(from, {end.x, end.y, end.z});
            callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            world_.rayTest(from, {end.x, end.y, end.z}, callback);
            out.push_back(callback.hasHit() ? callback.m_closestHitFraction * kRayLength : -1.0f);
        }
        return out;
    }

    int cast(const std::vector<Ray>& rays) const {
        int hits = 0;
        for (const Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const fl::Vector3 end = r.origin + r.direction * kRayLength;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the engine does
            world_.rayTest(from, to, callback);
            if (callback.hasHit()) {
                benchmark::DoNotOptimize(callback.m_hitPointWorld);
                ++hits;
            }
        }
        return hits;
    }

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape shape_;
    btSphereShape ball_{0.5f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The boxes as scene objects with box colliders, stepped a few times as a running scene would be.
class EngineWorld {
  public:
    explicit EngineWorld(bool balls = false) {
        const auto dir = benchDir();
        fl::EngineOptions options;
        options.assetsDir = dir;
        options.dataDir = dir / "data";
        engine_ = std::make_unique<fl::Engine>(options);
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            fl::GameObject& o = engine_->world().createObject("Box");
            o.transform().setPosition(boxCentre(i));
            o.addComponent<fl::BoxCollider>();
        }
        for (int i = 0; balls && i < kBalls; ++i) {
            fl::GameObject& o = engine_->world().createObject("Ball");
            o.transform().setPosition(ballStart(i));
            o.addComponent<fl::SphereCollider>();
            o.addComponent<fl::Rigidbody>();
        }
        for (int i = 0; i < 10; ++i) {
            engine_->frame(0.02f);
        }
    }

    // The physics system's part of a fixed step: objects in, the step, poses out and the contact calls.
    void step() { engine_->physics().fixedStep(0.02f); }

    std::vector<float> distances(const std::vector<Ray>& rays) const {
        std::vector<float> out;
        for (const Ray& r : rays) {
            const auto hit = engine_->physics().raycast(r.origin, r.direction, kRayLength);
            out.push_back(hit ? hit->distance : -1.0f);
        }
        return out;
    }

    int cast(const std::vector<Ray>& rays) const {
        int hits = 0;
        const fl::PhysicsSystem& physics = engine_->physics();
        for (const Ray& r : rays) {
            if (const auto hit = physics.raycast(r.origin, r.direction, kRayLength)) {
                benchmark::DoNotOptimize(hit->point);
                ++hits;
            }
        }
        return hits;
    }

  private:
    std::unique_ptr<fl::Engine> engine_;
};

void BM_RaycastBareBullet(benchmark::State& state) {
    const BareWorld world;
    const std::vector<Ray> rays = makeRays();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.cast(rays));
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastBareBullet);

void BM_RaycastPhysicsSystem(benchmark::State& state) {
    const EngineWorld world;
    const std::vector<Ray> rays = makeRays();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.cast(rays));
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastPhysicsSystem);

// Rays the two worlds answer differently: a hit against a miss, or hits more than 5 cm apart. Bullet's
// iterative test stops a centimetre or so short of the exact one's distance, and the two part on rays
// that graze a box's edge or corner.
int disagreements(const BareWorld& bare, const EngineWorld& ours, const std::vector<Ray>& rays) {
    const std::vector<float> a = bare.distances(rays);
    const std::vector<float> b = ours.distances(rays);
    int differ = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        differ += (a[i] < 0.0f) != (b[i] < 0.0f) || std::abs(a[i] - b[i]) > 0.05f ? 1 : 0;
    }
    return differ;
}

// Both worlds in turn over the same rays, so machine load falls on both alike. Up to 1 % of the rays may
// be answered differently (see above); more means one of the two is wrong.
void BM_RaycastRatio(benchmark::State& state) {
    const BareWorld bare;
    const EngineWorld ours;
    const std::vector<Ray> rays = makeRays();
    const int differ = disagreements(bare, ours, rays);
    if (differ > kRays / 100) {
        state.SkipWithError("the two worlds disagree about more than 1 % of the rays");
        return;
    }
    using Clock = fl::bench::ThreadClock;  // alternated runs, compared by processor time
    Clock::duration bareTime{};
    Clock::duration oursTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(bare.cast(rays));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(ours.cast(rays));
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        oursTime += t2 - t1;
    }
    state.counters["ours_over_bullet"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(bareTime).count();
    state.counters["rays_answered_differently"] = differ;
    state.SetItemsProcessed(state.iterations() * kRays * 2);
}
BENCHMARK(BM_RaycastRatio)->MinTime(2.0);

// Both worlds stepped in turn with 64 balls falling among the boxes; the balls come to rest on them.
void BM_StepRatio(benchmark::State& state) {
    BareWorld bare(true);
    EngineWorld ours(true);
    using Clock = fl::bench::ThreadClock;  // alternated runs, compared by processor time
    Clock::duration bareTime{};
    Clock::duration oursTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bare.step();
        const auto t1 = Clock::now();
        ours.step();
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        oursTime += t2 - t1;
    }
    state.counters["ours_over_bullet"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(bareTime).count();
    state.counters["bullet_us_per_step"] =
        std::chrono::duration<double, std::micro>(bareTime).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepRatio)->Iterations(500);

}  // namespace
