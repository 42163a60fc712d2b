/*
 * Owns the scene's navigation mesh, the crowd walking on it and the list of enabled agents.
 * Loading a scene either clears the mesh or sends its static triangles to buildMesh, which takes a
 * cached tile or builds a new one, makes a crowd on it and has the agents re-place themselves.
 * After that, step drives the crowd once per call. The crowd points into the mesh, so the two are
 * set together and dropped together.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/navigation/ContentHash.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/scene/SceneLoader.h"

namespace fl {

NavigationSystem::NavigationSystem(Engine& engine)
    : engine_(engine), cache_(engine.options().dataDir / "navcache", engine.log()) {}

// Agents keep a raw pointer back to this system; clearing it lets them outlive it.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* agent : agents_) {
        agent->systemGone();
    }
}

void NavigationSystem::sceneLoaded(const SceneContent& content) {
    const auto it = content.settings.find("navigation");
    // A missing key or `true` becomes a null value, which gives the default settings; only `false`
    // skips the build.
    const Json navigation = it == content.settings.end() || it->is_boolean() ? Json() : *it;
    if (it != content.settings.end() && it->is_boolean() && !it->get<bool>()) {
        clearMesh();
        return;
    }
    buildMesh(collectStaticGeometry(engine_.world()),
              NavigationSettings::fromJson(navigation, engine_.log()));
}

std::unique_ptr<NavMesh> NavigationSystem::meshFromCache(std::uint64_t key) {
    const std::optional<std::vector<unsigned char>> tile = cache_.load(key);
    if (!tile) {
        return nullptr;
    }
    std::string problem;
    std::unique_ptr<NavMesh> mesh = NavMesh::create(*tile, problem);
    // The file passed the cache's own checks but Detour refused it, so it is removed and the
    // caller builds afresh.
    if (!mesh) {
        cache_.discard(key, problem);
    }
    return mesh;
}

bool NavigationSystem::buildMesh(const TriangleSoup& soup, const NavigationSettings& settings) {
    // The crowd was initialised with the address of the old mesh, so it has to go first.
    crowd_.reset();
    mesh_.reset();
    settings_ = settings;
    lastBuild_ = NavBuildReport{};
    lastBuild_.key = NavMeshCache::keyFor(soup, settings);
    mesh_ = meshFromCache(lastBuild_.key);
    lastBuild_.fromCache = mesh_ != nullptr;
    if (!mesh_) {
        const NavMeshBuildResult built = NavMeshBuilder(settings).build(soup);
        if (built.skippedTriangles > 0) {
            engine_.log().warning("navigation: " + std::to_string(built.skippedTriangles) +
                                  " malformed triangles of the static geometry were left out");
        }
        lastBuild_.problem = built.problem;
        if (built.ok()) {
            mesh_ = NavMesh::create(built.tile, lastBuild_.problem);
        }
        // Stored only once Detour has accepted the tile, so an unusable build never reaches the
        // cache.
        if (mesh_) {
            ++meshesBuilt_;
            cache_.store(lastBuild_.key, built.tile);
        }
    } else {
        ++cacheHits_;
    }
    if (mesh_) {
        crowd_ = NavCrowd::create(*mesh_, settings.maxAgents, settings.agentRadius);
        if (!crowd_) {
            lastBuild_.problem = "cannot make a crowd of " + std::to_string(settings.maxAgents) + " agents";
            // Without a crowd the mesh is dropped too: step tests crowd_ while the queries test
            // mesh_, and both must agree.
            mesh_.reset();
        }
    }
    lastBuild_.hasMesh = mesh_ != nullptr;
    lastBuild_.polygons = mesh_ ? mesh_->polygonCount() : 0;
    if (!mesh_) {
        engine_.log().warning("navigation: this scene has no navigation mesh (" + lastBuild_.problem +
                              "); its agents will not move");
    }
    // Runs after a failed build as well, because the agents' crowd indices belonged to the crowd
    // destroyed above.
    replaceAgents();
    return mesh_ != nullptr;
}

void NavigationSystem::clearMesh() {
    crowd_.reset();
    mesh_.reset();
    lastBuild_ = NavBuildReport{};
    lastBuild_.problem = "the scene needs none";
    replaceAgents();
}

void NavigationSystem::replaceAgents() {
    for (NavMeshAgent* agent : agents_) {
        agent->meshReplaced();
    }
}

Vector3 NavigationSystem::placementExtents() const {
    return {1.0f, std::max(2.0f, settings_.agentHeight), 1.0f};
}

Vector3 NavigationSystem::searchExtents() const {
    // A radius of 0.5 gives 0.5 * 4 = 2, just the minimum; a radius of 0.75 widens the box to 3.
    const float across = std::max(2.0f, settings_.agentRadius * 4.0f);
    return {across, std::max(2.0f, settings_.agentHeight), across};
}

std::optional<Vector3> NavigationSystem::nearestPoint(const Vector3& p, const Vector3& halfExtents) const {
    if (!mesh_) {
        return std::nullopt;
    }
    const std::optional<NavMesh::Location> found = mesh_->locate(p, halfExtents);
    return found ? std::optional<Vector3>(found->point) : std::nullopt;
}

NavPath NavigationSystem::calculatePath(const Vector3& from, const Vector3& to) const {
    return mesh_ ? mesh_->calculatePath(from, to, searchExtents()) : NavPath{};
}

bool NavigationSystem::isReachable(const Vector3& from, const Vector3& to) const {
    // A partial path stops short of `to`, so it counts as unreachable.
    return calculatePath(from, to).status == NavPathStatus::Complete;
}

void NavigationSystem::attach(NavMeshAgent& agent) {
    // A second entry would run the agent's hooks twice in each step.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(&agent);
    }
}

void NavigationSystem::detach(NavMeshAgent& agent) {
    const auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it != agents_.end()) {
        agents_.erase(it);
    }
}

void NavigationSystem::step(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!crowd_ || !(seconds > 0.0f)) {
        return;
    }
    // All agents push their settings before the shared update, and none reads results until it is
    // done. The hooks must not attach or detach agents, since changing agents_ would invalidate
    // these loops.
    for (NavMeshAgent* agent : agents_) {
        agent->beforeCrowdStep();
    }
    detourTime_.time([&] { crowd_->update(seconds); });
    for (NavMeshAgent* agent : agents_) {
        agent->afterCrowdStep(seconds);
    }
}

}  // namespace fl
