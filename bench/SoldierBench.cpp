// Soldiers thinking and fighting: a headless frame with 8, 64 and 256 soldiers of two sides facing each
// other across a yard; their sight rays through the engine's physics layer against the same rays cast
// straight into a bare Bullet world holding the same shapes; and the physics step with the soldiers'
// bodies and part colliders walking, ours against bare Bullet's.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "ThreadClock.h"
#include "app/GameTypes.h"
#include "npc/AI.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"

namespace {

using Clock = fl::bench::ThreadClock;  // alternated runs, compared by processor time
constexpr float kFrame = 1.0f / 60.0f;
// Both physics worlds advance by this fixed step, 50 to the second, and walk() uses it to turn a
// tick into seconds.
constexpr float kStep = 0.02f;
constexpr int kSoldierLayer = 13;

// Soldier i of n: the two sides in ranks 16 m apart, four metres between files.
fl::Vector3 soldierPlace(int i, int n) {
    // For an odd n the first side gets the extra soldier. Indices below perSide are side 0 and the
    // rest are side 1, a split that Yard and sightRays repeat and must keep in step with this one.
    const int perSide = (n + 1) / 2;
    const int side = i < perSide ? 0 : 1;
    const int k = side == 0 ? i : i - perSide;
    // Each side fills a block about as wide as it is deep. With n = 64 there are 32 to a side and
    // ceil(sqrt(32)) = 6 files, centred on x = 0 from -10 to 10.
    const int files = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(perSide)))));
    const float x = (static_cast<float>(k % files) - 0.5f * static_cast<float>(files - 1)) * 4.0f;
    // Rows go backwards from the front rank, 3 m apart, so the sides never mix. With n = 8, files
    // is 2, and soldier 2 stands at x = -2, z = -8 - 3 = -11, right behind soldier 0.
    const float z =
        (side == 0 ? -8.0f : 8.0f) + (side == 0 ? -1.0f : 1.0f) * 3.0f * static_cast<float>(k / files);
    return {x, 0.0f, z};
}

// The body capsule reaches from 0.1 to 1.5 m above the feet and the head ball from 1.5 to 1.8,
// which fits the agent's height of 1.8. The huge hit points are there so that the number of
// soldiers holds while the frames are timed.
nlohmann::json soldierTemplate(const char* name, int faction) {
    // In this JSON library's brace lists, a list made up only of pairs that start with a string
    // becomes an object, and other lists become arrays. The extra pair of braces around the
    // components and children is what makes them arrays of objects.
    return {{"name", name},
            {"components",
             {{{"type", "AI"}, {"factionNum", faction}, {"eyeHeight", 1.4}, {"standWatch", true}},
              {{"type", "NavMeshAgent"}, {"speed", 4.0}, {"radius", 0.4}, {"height", 1.8}},
              {{"type", "NPCAttack"}, {"burstShots", 3}, {"fireRate", 0.12}},
              {{"type", "CharacterDamage"}, {"hitPoints", 1.0e9}},
              {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}},
            {"children",
             {{{"name", "Body"},
               {"layer", kSoldierLayer},
               {"position", {0, 0.8, 0}},
               {"components", {{{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.4}}}}},
              {{"name", "Head"},
               {"layer", kSoldierLayer},
               {"position", {0, 1.65, 0}},
               {"components", {{{"type", "SphereCollider"}, {"radius", 0.15}}}}}}}};
}

std::filesystem::path yardAssets() {
    const auto dir = std::filesystem::temp_directory_path() / "fireline-bench-soldiers";
    std::filesystem::create_directories(dir / "scenes");
    // The floor is 1 m thick and centred at -0.5, so its top lies at y = 0, where the soldiers'
    // feet are placed. It spans 60 m each way, while 256 soldiers reach only 22 m in x and 38 m in
    // z. The player waits in a far corner, and maxAgents of 300 leaves room for the largest run.
    const nlohmann::json scene = {
        {"name", "Yard"},
        {"settings", {{"navigation", {{"maxAgents", 300}, {"agentRadius", 0.4}, {"agentHeight", 1.8}}}}},
        {"objects",
         {{{"name", "Floor"},
           {"position", {0, -0.5, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {120, 1, 120}}}}}},
          {{"name", "Player"},
           {"tag", "Player"},
           {"layer", 11},
           {"position", {-55, 0, -55}},
           {"components",
            {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
             {{"type", "CapsuleCollider"}, {"center", {0, 0.9, 0}}, {"radius", 0.4}, {"height", 1.8}}}}},
          {{"name", "MainCamera"},
           {"tag", "MainCamera"},
           {"components", {{{"type", "CameraControl"}, {"playerObj", "Player"}}}}},
          {{"name", "NPC Manager"}, {"components", {{{"type", "NPCRegistry"}}}}}}},
        {"templates", {soldierTemplate("Enemy", 2), soldierTemplate("Third", 3)}}};
    // Each temporary stream is closed at the end of its own statement, so both files are complete
    // before an engine reads them. The index 2 in the build list is the one Yard asks for.
    std::ofstream(dir / "scenes" / "yard.json") << scene.dump();
    std::ofstream(dir / "scenes" / "build.json")
        << R"({"scenes": [{"index": 2, "name": "Yard", "file": "yard.json"}]})";
    return dir;
}

// The yard with `n` soldiers spawned and given a few seconds to find each other.
class Yard {
  public:
    // Leaves ok_ false when the scene does not load, so callers must check ok() before they use
    // the engine or the soldiers.
    explicit Yard(int n) {
        const auto dir = yardAssets();
        fl::EngineOptions options;
        options.assetsDir = dir;
        options.dataDir = dir / "data";
        engine_ = std::make_unique<fl::Engine>(options, fl::registerGameTypes);
        // A true result here means failure, not success.
        if (engine_->loadSceneNow(2)) {
            return;
        }
        // The templates are looked up first and the spawning done afterwards, so nothing is added
        // to the world while its object list is being walked. "Enemy" goes to slot 0 and any other
        // root template to slot 1. Both slots must be filled, since they are dereferenced below.
        const fl::GameObject* sides[2] = {nullptr, nullptr};
        for (const auto& o : engine_->world().objects()) {
            if (o->isTemplate() && o->transform().parent() == nullptr) {
                sides[o->name() == "Enemy" ? 0 : 1] = o.get();
            }
        }
        const int perSide = (n + 1) / 2;
        for (int i = 0; i < n; ++i) {
            const int side = i < perSide ? 0 : 1;
            // Side 0 stands at negative z and keeps a yaw of 0, while side 1 is turned by 180
            // degrees, so that the ranks look at each other.
            fl::GameObject* s =
                engine_->world().spawn(*sides[side], soldierPlace(i, n),
                                       fl::Quaternion::fromEuler({0, side == 0 ? 0.0f : 180.0f, 0}));
            brains_.push_back(s->getComponent<fl::AI>());
        }
        // 180 frames of 1/60 s are 3 s of game time, spent before any timing starts so that the
        // measured frames are not those of the start.
        for (int i = 0; i < 180; ++i) {
            engine_->frame(kFrame);
        }
        ok_ = true;
    }

    bool ok() const { return ok_; }
    fl::Engine& engine() { return *engine_; }
    // Counts the soldiers that are engaged at the moment of the call. The pointers in brains_ are
    // not owned and are valid only while the engine keeps those soldiers.
    int engaged() const {
        return static_cast<int>(std::count_if(brains_.begin(), brains_.end(), [](const fl::AI* b) {
            return b->activity() == fl::AI::Activity::Engaged;
        }));
    }
    const std::vector<fl::AI*>& brains() const { return brains_; }

  private:
    std::unique_ptr<fl::Engine> engine_;
    std::vector<fl::AI*> brains_;
    bool ok_ = false;
};

void BM_SoldiersFighting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Building the yard and its 3 s of lead-in happen outside the timed loop.
    Yard yard(n);
    if (!yard.ok()) {
        state.SkipWithError("the yard does not load");
        return;
    }
    for (auto _ : state) {
        yard.engine().frame(kFrame);
    }
    state.counters["soldiers"] = n;
    state.counters["engaged"] = yard.engaged();
    // The inverted rate is the time divided by iterations times n, one soldier's share of a frame.
    // A frame of 1280 µs with 256 soldiers comes to 5 µs each.
    state.counters["us_per_soldier"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoldiersFighting)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// The direction has unit length and the length is in metres, so the far end is origin + direction
// * length.
struct Ray {
    fl::Vector3 origin;
    fl::Vector3 direction;
    float length;
};

// Each soldier's sight line to the nearest soldier of the other side, eye to eye.
std::vector<Ray> sightRays(int n) {
    std::vector<Ray> rays;
    const int perSide = (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
        const fl::Vector3 eye = soldierPlace(i, n) + fl::Vector3{0, 1.4f, 0};
        fl::Vector3 best;
        float nearest = 1e9f;
        // Searches only the other side's index range: side 0 looks through perSide to n - 1, side
        // 1 through 0 to perSide - 1. The strict comparison below keeps the first of several
        // equally near soldiers.
        for (int j = (i < perSide ? perSide : 0); j < (i < perSide ? n : perSide); ++j) {
            const fl::Vector3 other = soldierPlace(j, n) + fl::Vector3{0, 1.4f, 0};
            const float d = fl::Vector3::distance(eye, other);
            if (d < nearest) {
                nearest = d;
                best = other;
            }
        }
        // From just outside the soldier's own body, as its sight ray leaves it.
        const fl::Vector3 direction = (best - eye).normalized();
        // Half a metre clears every part in kParts, the arms reaching out to 0.33 + 0.07 = 0.40 m.
        // The length is cut by the same amount, so the ray still ends at the other's eye, inside
        // its torso. With n = 8, soldier 2 is 19 m from its foe, so its ray is 18.5 m long and
        // passes through soldier 0 on the way.
        rays.push_back({eye + direction * 0.5f, direction, nearest - 0.5f});
    }
    return rays;
}

// A soldier's body parts as the mission's templates make them: each part a kinematic body of its own that
// follows the soldier. (name, centre, capsule height or 0 for a ball, radius)
struct Part {
    fl::Vector3 centre;
    // The full height with both round ends, which must be more than twice the radius for a
    // capsule. Zero selects a ball.
    float height;
    float radius;
};
const Part kParts[] = {{{0, 1.72f, 0}, 0.0f, 0.14f},      {{0, 1.2f, 0}, 0.7f, 0.22f},
                       {{-0.33f, 1.2f, 0}, 0.6f, 0.07f},  {{0.33f, 1.2f, 0}, 0.6f, 0.07f},
                       {{-0.12f, 0.42f, 0}, 0.8f, 0.09f}, {{0.12f, 0.42f, 0}, 0.8f, 0.09f}};

fl::Vector3 walk(int tick, int i) {
    // The walk is a circle of radius 0.5 m taken at one radian a second, with soldier i shifted by
    // i radians so they don't move in unison. The result is an offset from the soldier's place and
    // not a movement since the last tick, so callers add it to the fixed place and no error builds
    // up.
    const float t = static_cast<float>(tick) * kStep + static_cast<float>(i);
    return {std::sin(t) * 0.5f, 0.0f, std::cos(t) * 0.5f};
}

// The same parts put into Bullet by hand: one kinematic body per part, moved with its soldier.
class BareSoldiers {
  public:
    explicit BareSoldiers(int n)
        : dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          floorShape_({60.0f, 0.5f, 60.0f}) {
        // Shape and place are set before the floor is added, because Bullet works out an object's
        // bounding box from them on adding. Box shapes take half extents, so 60, 0.5, 60 here is
        // the same floor as the 120, 1, 120 in OurSoldiers.
        floor_.setCollisionShape(&floorShape_);
        floor_.getWorldTransform().setOrigin({0, -0.5f, 0});
        world_.addCollisionObject(&floor_);
        for (const Part& part : kParts) {
            if (part.height > 0.0f) {
                // Bullet's capsule height is the distance between the centres of its round ends,
                // so both radii are taken off. The torso of 0.7 with radius 0.22 becomes 0.26.
                shapes_.push_back(
                    std::make_unique<btCapsuleShape>(part.radius, part.height - 2.0f * part.radius));
            } else {
                shapes_.push_back(std::make_unique<btSphereShape>(part.radius));
            }
        }
        for (int i = 0; i < n; ++i) {
            places_.push_back(soldierPlace(i, n));
            for (std::size_t k = 0; k < std::size(kParts); ++k) {
                // All soldiers share the six shapes, one per entry of kParts and in the same
                // order, so 256 soldiers make 1536 bodies but no more shapes. Mass 0 means that no
                // force moves them.
                btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes_[k].get());
                auto body = std::make_unique<btRigidBody>(info);
                // Must be set before addRigidBody, which reads the flags to choose the body's
                // collision group.
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Keeps the body active for good. With the forced update switched off below,
                // Bullet refreshes the bounding boxes of active objects only, and a sleeping part
                // would be moved while rays still looked for it at its old place.
                body->setActivationState(DISABLE_DEACTIVATION);
                const fl::Vector3 p = places_.back() + kParts[k].centre;
                body->getWorldTransform().setOrigin({p.x, p.y, p.z});
                world_.addRigidBody(body.get());
                bodies_.push_back(std::move(body));
            }
        }
        world_.setForceUpdateAllAabbs(false);
        // Zero substeps makes Bullet take one step of exactly kStep. Otherwise it would save up
        // time and advance in its own 1/60 s steps, and a call could do more or less than one step
        // of work.
        world_.stepSimulation(kStep, 0);
    }
    // The bodies, shapes and floor are declared after world_ and so are destroyed before it. They
    // have to leave the world first, or it would be left with dangling pointers.
    ~BareSoldiers() {
        for (auto& b : bodies_) {
            world_.removeRigidBody(b.get());
        }
        world_.removeCollisionObject(&floor_);
    }

    // Every soldier a step further along its walk, its parts with it, then the step and the touching
    // pairs read.
    void step(int tick) {
        const std::size_t parts = std::size(kParts);
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const fl::Vector3 p = places_[i] + walk(tick, static_cast<int>(i));
            for (std::size_t k = 0; k < parts; ++k) {
                // Bodies were added soldier by soldier, so part k of soldier i is at i * parts +
                // k: with six parts, part 2 of soldier 3 is body 20.
                btRigidBody& body = *bodies_[i * parts + k];
                btTransform pose = body.getWorldTransform();
                const fl::Vector3 at = p + kParts[k].centre;
                pose.setOrigin({at.x, at.y, at.z});
                body.setWorldTransform(pose);
            }
        }
        world_.stepSimulation(kStep, 0);
        int touching = 0;
        // A manifold can exist for a pair whose bounding boxes overlap without the shapes meeting,
        // so only those that hold contact points are counted.
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            touching += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(touching);
    }

    // All hits of each ray, nearest first, as the soldiers ask for them.
    int cast(const std::vector<Ray>& rays) const {
        int hits = 0;
        std::vector<float> fractions;
        for (const Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const fl::Vector3 end = r.origin + r.direction * r.length;
            const btVector3 to(end.x, end.y, end.z);
            btCollisionWorld::AllHitsRayResultCallback callback(from, to);
            // Selects Bullet's GJK convex cast in place of its default sub-simplex one.
            callback.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            world_.rayTest(from, to, callback);
            // The vector is reused from ray to ray, so its memory is allocated only when it has to
            // grow.
            fractions.clear();
            for (int k = 0; k < callback.m_hitFractions.size(); ++k) {
                fractions.push_back(callback.m_hitFractions[k]);
            }
            // Bullet reports hits in the order its tree is searched, so nearest first takes a
            // sort, and its cost belongs in the comparison.
            std::sort(fractions.begin(), fractions.end());
            benchmark::DoNotOptimize(fractions.data());
            hits += static_cast<int>(fractions.size());
        }
        return hits;
    }

  private:
    // The order of the members matters: world_ keeps pointers to the configuration, dispatcher,
    // broadphase and solver, which must be built before it and destroyed after it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape floorShape_;
    btCollisionObject floor_;
    std::vector<std::unique_ptr<btConvexShape>> shapes_;
    std::vector<fl::Vector3> places_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The same soldiers as scene objects, without brains: a root with its six parts, each part a kinematic
// body with its collider, walked by moving the root.
class OurSoldiers {
  public:
    // Builds the counterpart of BareSoldiers from the same kParts and soldierPlace, with an empty
    // build list, so that the world holds just the floor and the soldiers. Any change to one
    // side's shapes has to be made on the other too, or the ray counts part.
    explicit OurSoldiers(int n) {
        const auto dir = std::filesystem::temp_directory_path() / "fireline-bench-soldier-bodies";
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
        fl::EngineOptions options;
        options.assetsDir = dir;
        options.dataDir = dir / "data";
        engine_ = std::make_unique<fl::Engine>(options);
        fl::World& world = engine_->world();
        fl::GameObject& floor = world.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<fl::BoxCollider>()->setSize({120, 1, 120});
        for (int i = 0; i < n; ++i) {
            fl::GameObject& s = world.createObject("Soldier");
            s.transform().setPosition(soldierPlace(i, n));
            for (const Part& part : kParts) {
                fl::GameObject& o = world.createObject("Part", &s.transform());
                o.setLayer(kSoldierLayer);
                o.transform().setLocalPosition(part.centre);
                fl::Rigidbody* body = o.addComponent<fl::Rigidbody>();
                body->setKinematic(true);
                body->setUseGravity(false);
                if (part.height > 0.0f) {
                    fl::CapsuleCollider* capsule = o.addComponent<fl::CapsuleCollider>();
                    capsule->setRadius(part.radius);
                    capsule->setHeight(part.height);
                } else {
                    o.addComponent<fl::SphereCollider>()->setRadius(part.radius);
                }
            }
            places_.push_back(soldierPlace(i, n));
            soldiers_.push_back(&s);
        }
        // One step before any use, as BareSoldiers takes in its own constructor, so that both
        // start from the same state.
        engine_->physics().fixedStep(kStep);
    }

    void step(int tick) {
        for (std::size_t i = 0; i < soldiers_.size(); ++i) {
            // Only the root is moved. The parts hang under it with fixed local positions, so the
            // cost of carrying them along is part of the measured step.
            soldiers_[i]->transform().setPosition(places_[i] + walk(tick, static_cast<int>(i)));
        }
        engine_->physics().fixedStep(kStep);
    }

    int cast(const std::vector<Ray>& rays) const {
        int hits = 0;
        const fl::PhysicsSystem& physics = engine_->physics();
        for (const Ray& r : rays) {
            // Each call returns a new vector of hits, so building that result is timed along with
            // the cast.
            const std::vector<fl::RaycastHit> found = physics.raycastAll(
                r.origin, r.direction, r.length, fl::kDefaultRaycastLayers, fl::QueryTriggers::Ignore);
            benchmark::DoNotOptimize(found.data());
            hits += static_cast<int>(found.size());
        }
        return hits;
    }

  private:
    std::unique_ptr<fl::Engine> engine_;
    std::vector<fl::Vector3> places_;
    std::vector<fl::GameObject*> soldiers_;
};

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Both worlds in turn over each soldier's sight line to its nearest foe.
void BM_SightRaysRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const BareSoldiers bare(n);
    const OurSoldiers ours(n);
    const std::vector<Ray> rays = sightRays(n);
    // Both worlds must report the same total of hits before anything is timed, since a ratio
    // between different amounts of work would mean nothing. This first pass also touches the data
    // of both worlds ahead of the loop.
    if (bare.cast(rays) != ours.cast(rays)) {
        state.SkipWithError("the two worlds disagree about what the rays meet");
        return;
    }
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
    // A ratio of the summed times, not a mean of ratios: 3 ms for ours against 2 ms for Bullet
    // gives 1.5.
    state.counters["ours_over_bullet"] = seconds(oursTime) / seconds(bareTime);
    state.counters["rays"] = static_cast<double>(rays.size());
}
BENCHMARK(BM_SightRaysRatio)->Arg(8)->Arg(256)->MinTime(1.0);

// Both worlds stepped in turn with every soldier walking.
void BM_SoldierStepRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BareSoldiers bare(n);
    OurSoldiers ours(n);
    Clock::duration bareTime{};
    Clock::duration oursTime{};
    int tick = 0;
    for (auto _ : state) {
        // Both worlds get the same tick, so their soldiers stand in the same places at each step.
        ++tick;
        const auto t0 = Clock::now();
        bare.step(tick);
        const auto t1 = Clock::now();
        ours.step(tick);
        const auto t2 = Clock::now();
        bareTime += t1 - t0;
        oursTime += t2 - t1;
    }
    state.counters["ours_over_bullet"] = seconds(oursTime) / seconds(bareTime);
    // Bullet's own time per step puts the ratio in scale: 0.5 s over 1000 steps gives 500.
    state.counters["bullet_us_per_step"] = 1e6 * seconds(bareTime) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoldierStepRatio)->Arg(8)->Arg(256)->MinTime(1.0);

}  // namespace
