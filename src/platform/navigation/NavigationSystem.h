#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/NavigationSettings.h"
#include "platform/physics/StaticGeometry.h"
#include "platform/time/LibraryTime.h"
#include "platform/world/EngineSystem.h"

namespace fl {

class Engine;
class NavMeshAgent;

// What the last mesh build did.
struct NavBuildReport {
    bool hasMesh = false;
    bool fromCache = false;
    std::uint64_t key = 0;
    int polygons = 0;
    std::string problem;  // why there is no mesh
};

// The scene's navigation mesh, built from its static colliders when the scene loads (or read back from the
// cache under the engine's data folder), the queries on it and the crowd that moves every NavMeshAgent.
// The crowd steps once a frame, after every component's frame update has chosen its destinations; that
// one pass moves every agent's object.
class NavigationSystem final : public EngineSystem {
  public:
    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Builds from the static colliders with settings.navigation; `"navigation": false` marks a scene that
    // needs no mesh.
    void sceneLoaded(const SceneContent& content) override;

    // Replaces the mesh with one for this geometry (from the cache when it holds one) and re-places every
    // agent on it. False, with a warning, when the geometry gives no walkable surface: there is then no mesh.
    bool buildMesh(const TriangleSoup& soup, const NavigationSettings& settings);
    void clearMesh();

    const NavMesh* mesh() const { return mesh_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    const NavigationSettings& settings() const { return settings_; }
    const NavBuildReport& lastBuild() const { return lastBuild_; }
    int meshesBuilt() const { return meshesBuilt_; }
    int cacheHits() const { return cacheHits_; }
    const NavMeshCache& cache() const { return cache_; }

    // The box around an agent's feet in which it finds the mesh to stand on (1 m across, an agent's height
    // up and down): further off, the agent is off the mesh.
    Vector3 placementExtents() const;
    // The box around destinations and query points in which the mesh is searched.
    Vector3 searchExtents() const;
    std::optional<Vector3> nearestPoint(const Vector3& p, const Vector3& halfExtents) const;
    // Ends further than searchExtents() from the mesh give an Invalid path.
    NavPath calculatePath(const Vector3& from, const Vector3& to) const;
    // True when a complete path joins the two points.
    bool isReachable(const Vector3& from, const Vector3& to) const;

    // Agents join while enabled.
    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }
    void frameStep(float seconds) override { step(seconds); }
    // One crowd step of `seconds`, with every agent's settings pushed before it and its object moved after.
    void step(float seconds);
    // The time the steps spend in DetourCrowd's update, since measuring began; off unless a benchmark
    // turns it on.
    LibraryTime& detourTime() { return detourTime_; }

  private:
    void replaceAgents();
    std::unique_ptr<NavMesh> meshFromCache(std::uint64_t key);

    Engine& engine_;
    NavMeshCache cache_;
    NavigationSettings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    NavBuildReport lastBuild_;
    int meshesBuilt_ = 0;
    int cacheHits_ = 0;
    LibraryTime detourTime_;
};

}  // namespace fl
