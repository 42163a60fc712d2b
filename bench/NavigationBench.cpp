// Navigation costs on a mission-sized map (120 m square, 30 buildings): a crowd step of 8, 64 and 256
// agents through NavMeshAgent and the navigation system, against the same crowd driven on DetourCrowd
// directly; and building the map's mesh from nothing against reading it back from the cache.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/services/Random.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfMap = 60.0f;

void addBox(fl::TriangleSoup& soup, const fl::Vector3& lo, const fl::Vector3& hi) {
    const int base = static_cast<int>(soup.vertices.size());
    for (int i = 0; i < 8; ++i) {
        soup.vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    }
    const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        for (const int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) {
            soup.indices.push_back(base + i);
        }
    }
}

// Ground and 30 buildings of 4-12 m a side and 3-9 m high, one in each cell of a 6 x 5 grid with a
// seeded jitter, leaving streets between them.
fl::TriangleSoup missionMap() {
    fl::TriangleSoup soup;
    addBox(soup, {-kHalfMap, -0.5f, -kHalfMap}, {kHalfMap, 0, kHalfMap});
    fl::Random random(7);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 6; ++col) {
            const float cx = -50.0f + 20.0f * static_cast<float>(col) + random.range(-2.0f, 2.0f);
            const float cz = -48.0f + 24.0f * static_cast<float>(row) + random.range(-2.0f, 2.0f);
            const float hx = random.range(2.0f, 6.0f);
            const float hz = random.range(2.0f, 6.0f);
            addBox(soup, {cx - hx, 0, cz - hz}, {cx + hx, random.range(3.0f, 9.0f), cz + hz});
        }
    }
    return soup;
}

// Points on the streets (between the building rows), where agents start and head for.
fl::Vector3 streetPoint(fl::Random& random) {
    const int street = random.range(0, 4);
    return {random.range(-55.0f, 55.0f), 0, -36.0f + 24.0f * static_cast<float>(street)};
}

std::filesystem::path benchDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("fireline-bench-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": []})";
    return dir;
}

std::unique_ptr<fl::Engine> makeEngine(const std::filesystem::path& dir) {
    fl::EngineOptions options;
    options.assetsDir = dir;
    options.dataDir = dir / "data";
    return std::make_unique<fl::Engine>(options);
}

fl::NavigationSystem& navigation(fl::Engine& engine) {
    return *engine.system<fl::NavigationSystem>();
}

struct Journey {
    fl::Vector3 start;
    fl::Vector3 goal;
};

std::vector<Journey> journeys(int count) {
    fl::Random random(11);
    std::vector<Journey> out;
    for (int i = 0; i < count; ++i) {
        const fl::Vector3 start = streetPoint(random);
        out.push_back({start, streetPoint(random)});
    }
    return out;
}

// The frames of an engine whose only components are `count` agents walking between street points; an
// agent that arrives is sent on to its start again.
void BM_CrowdThroughAgents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = makeEngine(benchDir("crowd-layer"));
    if (!navigation(*engine).buildMesh(missionMap(), {})) {
        state.SkipWithError("no mesh");
        return;
    }
    std::vector<fl::NavMeshAgent*> agents;
    const std::vector<Journey> plan = journeys(count);
    for (int i = 0; i < count; ++i) {
        fl::GameObject& object = engine->world().createObject("Agent" + std::to_string(i));
        object.transform().setPosition(plan[static_cast<std::size_t>(i)].start);
        agents.push_back(object.addComponent<fl::NavMeshAgent>());
        agents.back()->setDestination(plan[static_cast<std::size_t>(i)].goal);
    }
    for (auto _ : state) {
        engine->frame(kFrame);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (!agents[i]->hasPath()) {
                const Journey& j = plan[i];
                agents[i]->setDestination(
                    fl::Vector3::distance(agents[i]->destination(), j.goal) < 1.0f ? j.start : j.goal);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdThroughAgents)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// The baseline: the same agents, parameters and steering on a dtCrowd of the same mesh, stepped by hand.
void BM_CrowdDirect(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = makeEngine(benchDir("crowd-direct"));
    fl::NavigationSystem& nav = navigation(*engine);
    if (!nav.buildMesh(missionMap(), {})) {
        state.SkipWithError("no mesh");
        return;
    }
    const fl::NavMesh& mesh = *nav.mesh();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(nav.settings().maxAgents, nav.settings().agentRadius, &mesh.detour());
    const dtObstacleAvoidanceParams avoidance = fl::NavCrowd::avoidanceParams();
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    const dtCrowdAgentParams params = fl::NavCrowd::detourParams({});
    const std::vector<Journey> plan = journeys(count);
    std::vector<fl::NavMesh::Location> goals;
    std::vector<fl::NavMesh::Location> starts;
    for (const Journey& j : plan) {
        starts.push_back(*mesh.locate(j.start, nav.placementExtents()));
        goals.push_back(*mesh.locate(j.goal, nav.searchExtents()));
        const float at[3] = {starts.back().point.x, starts.back().point.y, starts.back().point.z};
        const int index = crowd->addAgent(at, &params);
        const float to[3] = {goals.back().point.x, goals.back().point.y, goals.back().point.z};
        crowd->requestMoveTarget(index, goals.back().poly, to);
    }
    std::vector<bool> outbound(plan.size(), true);
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
        for (int i = 0; i < count; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0 &&
                dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < 0.1f) {
                const std::size_t k = static_cast<std::size_t>(i);
                outbound[k] = !outbound[k];
                const fl::NavMesh::Location& next = outbound[k] ? goals[k] : starts[k];
                const float to[3] = {next.point.x, next.point.y, next.point.z};
                crowd->requestMoveTarget(i, next.poly, to);
            }
        }
    }
    dtFreeCrowd(crowd);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CrowdDirect)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// Building the map's mesh with nothing cached: geometry hash, Recast, Detour packing and the cache write.
void BM_MissionMeshBuildCold(benchmark::State& state) {
    const auto dir = benchDir("mesh-cold");
    auto engine = makeEngine(dir);
    const fl::TriangleSoup map = missionMap();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "data" / "navcache");
        state.ResumeTiming();
        if (!navigation(*engine).buildMesh(map, {}) || navigation(*engine).lastBuild().fromCache) {
            state.SkipWithError("the mesh was not built");
            break;
        }
    }
    state.counters["polygons"] = navigation(*engine).lastBuild().polygons;
}
BENCHMARK(BM_MissionMeshBuildCold)->Unit(benchmark::kMillisecond);

// The same mesh read back from the cache: geometry hash, file read and checks, Detour's load.
void BM_MissionMeshBuildCached(benchmark::State& state) {
    auto engine = makeEngine(benchDir("mesh-cached"));
    const fl::TriangleSoup map = missionMap();
    navigation(*engine).buildMesh(map, {});
    for (auto _ : state) {
        if (!navigation(*engine).buildMesh(map, {}) || !navigation(*engine).lastBuild().fromCache) {
            state.SkipWithError("the cache was not used");
            break;
        }
    }
}
BENCHMARK(BM_MissionMeshBuildCached)->Unit(benchmark::kMillisecond);

}  // namespace
