#include "platform/navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

// Long frames are cut into steps no longer than this so agents do not cut through corners.
constexpr float kMaxStep = 0.1f;

}  // namespace

dtObstacleAvoidanceParams NavCrowd::avoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return p;
}

dtCrowdAgentParams NavCrowd::detourParams(const AgentParams& p) {
    dtCrowdAgentParams out{};
    out.radius = p.radius;
    out.height = p.height;
    out.maxSpeed = p.speed;
    out.maxAcceleration = p.acceleration;
    out.collisionQueryRange = p.radius * 12.0f;
    out.pathOptimizationRange = p.radius * 30.0f;
    out.separationWeight = 2.0f;
    out.updateFlags = kUpdateFlags;
    out.obstacleAvoidanceType = 0;
    out.queryFilterType = 0;
    return out;
}

std::unique_ptr<NavCrowd> NavCrowd::create(const NavMesh& mesh, int maxAgents, float maxAgentRadius) {
    std::unique_ptr<NavCrowd> out(new NavCrowd());
    out->crowd_.reset(dtAllocCrowd());
    if (!out->crowd_ || !out->crowd_->init(maxAgents, std::max(maxAgentRadius, 0.1f), &mesh.detour())) {
        return nullptr;
    }
    const dtObstacleAvoidanceParams avoidance = avoidanceParams();
    out->crowd_->setObstacleAvoidanceParams(0, &avoidance);
    return out;
}

int NavCrowd::add(const Vector3& point, const AgentParams& params) {
    const float pos[3] = {point.x, point.y, point.z};
    const dtCrowdAgentParams p = detourParams(params);
    const int index = crowd_->addAgent(pos, &p);
    if (index >= 0 && !isWalking(index)) {
        crowd_->removeAgent(index);
        return -1;
    }
    return index;
}

void NavCrowd::remove(int index) {
    crowd_->removeAgent(index);
}

void NavCrowd::setParams(int index, const AgentParams& params) {
    const dtCrowdAgentParams p = detourParams(params);
    crowd_->updateAgentParameters(index, &p);
}

bool NavCrowd::follow(int index, const NavMesh& mesh, const NavMesh::Corridor& corridor) {
    const int count = std::min(static_cast<int>(corridor.polys.size()), kMaxCorridorPolys);
    const bool whole = count == static_cast<int>(corridor.polys.size());
    const dtPolyRef last = corridor.polys[static_cast<std::size_t>(count - 1)];
    const Vector3 end = whole ? corridor.end : mesh.closestPointOn(last, corridor.end);
    const float endPoint[3] = {end.x, end.y, end.z};
    // The request sets the crowd's target to the corridor's end, so the crowd sees nothing to replan;
    // handing over the finished corridor spares it its own, iteration-limited search, and the path holds
    // from the moment it is asked for.
    crowd_->requestMoveTarget(index, last, endPoint);
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    ag->corridor.setCorridor(endPoint, corridor.polys.data(), count);
    ag->boundary.reset();
    ag->partial = !corridor.complete;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplanTime = 0.0f;
    return whole;
}

void NavCrowd::halt(int index) {
    // A zero velocity request rather than a target reset: a reset leaves the last desired velocity in place.
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(index, zero);
}

void NavCrowd::update(float seconds) {
    if (!(seconds > 0.0f)) {
        return;
    }
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kMaxStep)));
    const float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        crowd_->update(step, nullptr);
    }
}

NavMesh::Location NavCrowd::location(int index) const {
    const dtCrowdAgent& ag = agent(index);
    return {ag.corridor.getFirstPoly(), {ag.npos[0], ag.npos[1], ag.npos[2]}};
}

bool NavCrowd::isReplanning(int index) const {
    const unsigned char state = agent(index).targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace fl
