#pragma once

#include <DetourCrowd.h>

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/navigation/NavMesh.h"

namespace fl {

// The DetourCrowd simulation of every placed agent on one navigation mesh.
class NavCrowd {
  public:
    struct AgentParams {
        float radius = 0.5f;
        float height = 2.0f;
        float speed = 3.5f;
        float acceleration = 8.0f;
        bool operator==(const AgentParams&) const = default;
    };

    // Steering flags and the avoidance quality every agent uses; the benchmark's direct crowd shares them.
    static constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                                  DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                                                  DT_CROWD_SEPARATION;
    static dtObstacleAvoidanceParams avoidanceParams();
    static dtCrowdAgentParams detourParams(const AgentParams& p);

    // nullptr when Detour cannot allocate a crowd of this size.
    static std::unique_ptr<NavCrowd> create(const NavMesh& mesh, int maxAgents, float maxAgentRadius);

    // The index of a new agent standing on `point` (a located mesh point); -1 when the crowd is full.
    int add(const Vector3& point, const AgentParams& params);
    void remove(int index);
    void setParams(int index, const AgentParams& params);
    // Detour's corridor of one agent holds fewer polygons than this.
    static constexpr int kMaxCorridorPolys = 255;

    // Makes the agent follow a corridor found by the caller, starting at its current polygon, from this step
    // on. A corridor longer than an agent holds is cut short, and false is returned: the caller hands over
    // the rest before the agent reaches the cut. The crowd is never left to plan a path itself, since its
    // own planner fails an assertion on a path as long as its corridor.
    bool follow(int index, const NavMesh& mesh, const NavMesh::Corridor& corridor);
    // Drops the agent's target; it brakes to a stand.
    void halt(int index);
    void update(float seconds);

    const dtCrowdAgent& agent(int index) const { return *crowd_->getAgent(index); }
    NavMesh::Location location(int index) const;
    bool isWalking(int index) const {
        return agent(index).active && agent(index).state == DT_CROWDAGENT_STATE_WALKING;
    }
    bool isReplanning(int index) const;

  private:
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    NavCrowd() = default;

    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
};

}  // namespace fl
