/*
 * Ties a game object to one agent of the crowd. onEnabled() attaches to the navigation system and
 * place() puts the agent on the mesh; setDestination() then plans a corridor for the crowd to
 * follow. Around a crowd step, beforeCrowdStep() carries outside moves and changed settings into
 * the crowd, and afterCrowdStep() handles a lost, cut or finished path and writes the pose back.
 * crowdIndex_ links the two sides: at 0 or above, the code relies on the system and its crowd
 * being there, and -1 means not placed.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>

#include "platform/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// The crowd only eases towards the end of a path, so an agent asked to stop right on it is done this close.
constexpr float kArrivalEpsilon = 0.05f;
constexpr float kMinRadius = 0.05f;
// A path longer than the crowd holds is handed over afresh when this few of its polygons are left.
constexpr int kLegLookahead = 16;
// Closing in on the end of the path slower than this counts as getting no closer.
constexpr float kStallSpeed = 0.05f;
// Moves of the object smaller than this are float noise, not someone else placing it.
constexpr float kExternalMove = 1e-3f;
// Below this speed the heading is left alone, so an agent settling at its goal does not spin.
constexpr float kMinTurnSpeed = 0.1f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

std::string describePoint(const Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

// `value`, or `floor` when it is below it or not a number: NaN must not reach the crowd.
float atLeast(float value, float floor) {
    return value > floor && std::isfinite(value) ? value : floor;
}

// Brings an angle difference to the short way round: 190 becomes -170, and -190 becomes 170.
float wrapDegrees(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    return d - 180.0f;
}

}  // namespace

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed_)
        .field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .field("acceleration", &NavMeshAgent::acceleration_)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .field("radius", &NavMeshAgent::radius_)
        .field("height", &NavMeshAgent::height_)
        .field("baseOffset", &NavMeshAgent::baseOffset_)
        .field("updatePosition", &NavMeshAgent::updatePosition_)
        .field("updateRotation", &NavMeshAgent::updateRotation_)
        .method("stop", &NavMeshAgent::stop)
        .method("resume", &NavMeshAgent::resume)
        .method("resetPath", &NavMeshAgent::resetPath);
}

NavMeshAgent::~NavMeshAgent() {
    if (system_ != nullptr) {
        leaveCrowd();
        system_->detach(*this);
    }
}

void NavMeshAgent::onEnabled() {
    system_ = engine().system<NavigationSystem>();
    if (system_ == nullptr) {
        engine().log().warning("navigation: agent '" + gameObject().name() + "' has no navigation system");
        return;
    }
    system_->attach(*this);
    // place() takes a point at mesh height, so the offset of the object above the mesh comes off
    // first; nextPosition() adds it back.
    place(transform().position() - Vector3::up() * baseOffset_);
}

void NavMeshAgent::onDisabled() {
    if (system_ != nullptr) {
        leaveCrowd();
        system_->detach(*this);
    }
}

void NavMeshAgent::setUpdatePosition(bool on) {
    if (on && !updatePosition_) {
        // Without this, beforeCrowdStep() would take the distance the object drifted meanwhile for
        // an outside move and place the agent anew there.
        lastWritten_ = transform().position();  // the object rejoins the agent rather than the reverse
    }
    updatePosition_ = on;
}

NavCrowd::AgentParams NavMeshAgent::wantedParams() const {
    // The crowd slows an agent over two radii before its goal, so a radius of 0 would never get it going.
    return {atLeast(radius_, kMinRadius), atLeast(height_, 0.01f), stopped_ ? 0.0f : atLeast(speed_, 0.0f),
            atLeast(acceleration_, 0.0f)};
}

// Returns false whether or not it logs, so callers can warn and fail in one statement. The flag
// stays set until a success clears it, which lets the next failure be heard.
bool NavMeshAgent::warnOnce(bool& flag, const std::string& text) {
    if (!flag) {
        engine().log().warning(text);
        flag = true;
    }
    return false;
}

void NavMeshAgent::place(const Vector3& position) {
    // Forgets the old index without freeing it, so a caller whose agent is still in the crowd must
    // call leaveCrowd() first.
    crowdIndex_ = -1;
    hasPath_ = false;
    NavCrowd* crowd = system_ != nullptr ? system_->crowd() : nullptr;
    if (crowd == nullptr) {
        warnOnce(warnedPlacement_,
                 "navigation: agent '" + gameObject().name() + "' has no navigation mesh to stand on");
        return;
    }
    const std::optional<NavMesh::Location> spot =
        system_->mesh()->locate(position, system_->placementExtents());
    if (!spot) {
        warnOnce(warnedPlacement_, "navigation: agent '" + gameObject().name() + "' at " +
                                       describePoint(position) + " is not close to the navigation mesh");
        return;
    }
    applied_ = wantedParams();
    crowdIndex_ = crowd->add(spot->point, applied_);
    if (crowdIndex_ < 0) {
        warnOnce(warnedPlacement_, "navigation: the crowd is full (" +
                                       std::to_string(system_->settings().maxAgents) + " agents); agent '" +
                                       gameObject().name() + "' is not placed");
        return;
    }
    warnedPlacement_ = false;
    if (updatePosition_) {
        transform().setPosition(nextPosition());
    }
    lastWritten_ = transform().position();
}

void NavMeshAgent::leaveCrowd() {
    if (crowdIndex_ >= 0 && system_ != nullptr && system_->crowd() != nullptr) {
        system_->crowd()->remove(crowdIndex_);
    }
    crowdIndex_ = -1;
    hasPath_ = false;
}

void NavMeshAgent::meshReplaced() {
    crowdIndex_ = -1;  // the old crowd is gone with its mesh
    hasPath_ = false;
    // Uses the object's position, since the agent's own went with the old crowd. The old
    // destination is not planned again here.
    place(transform().position() - Vector3::up() * baseOffset_);
}

bool NavMeshAgent::setDestination(const Vector3& target) {
    if (crowdIndex_ < 0) {
        return warnOnce(warnedDestination_,
                        "navigation: agent '" + gameObject().name() +
                            "' is not on the navigation mesh and cannot take a destination");
    }
    const std::optional<NavMesh::Location> goal = system_->mesh()->locate(target, system_->searchExtents());
    if (!goal || !planTo(*goal)) {
        // A failed request also cancels the path the agent was already on.
        resetPath();
        return warnOnce(warnedDestination_, "navigation: destination " + describePoint(target) +
                                                " of agent '" + gameObject().name() +
                                                "' is not close to the navigation mesh");
    }
    destination_ = goal->point;
    // Infinity makes the first distance check count as progress, so a new path cannot begin as
    // stalled.
    lastEndDistance_ = std::numeric_limits<float>::infinity();
    hasPath_ = true;
    warnedDestination_ = false;
    return true;
}

bool NavMeshAgent::planTo(const NavMesh::Location& goal) {
    const NavMesh& mesh = *system_->mesh();
    // Plans from where the crowd has the agent, not from the object's transform, since the
    // corridor must begin on the agent's current polygon. Nothing is changed when no corridor is
    // found.
    const NavMesh::Corridor corridor = mesh.findCorridor(system_->crowd()->location(crowdIndex_), goal);
    if (corridor.polys.empty()) {
        return false;
    }
    // follow() returns false when it had to cut the corridor, so leg_ means that the crowd holds
    // only the first part of the way.
    leg_ = !system_->crowd()->follow(crowdIndex_, mesh, corridor);
    goal_ = goal;
    pathStatus_ = corridor.complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return true;
}

void NavMeshAgent::continueLongPath() {
    // A cut corridor starts with 255 polygons and is planned afresh once 16 or fewer are left, so
    // a long way costs a search for each leg and not for each step.
    if (system_->crowd()->agent(crowdIndex_).corridor.getPathCount() > kLegLookahead) {
        return;
    }
    if (!planTo(goal_)) {
        engine().log().warning("navigation: agent '" + gameObject().name() + "' lost its path to " +
                               describePoint(destination_));
        resetPath();
    }
}

void NavMeshAgent::resetPath() {
    if (crowdIndex_ >= 0) {
        system_->crowd()->halt(crowdIndex_);
    }
    hasPath_ = false;
    leg_ = false;
}

bool NavMeshAgent::hasPath() const {
    return hasPath_ && crowdIndex_ >= 0;
}

bool NavMeshAgent::pathPending() const {
    return hasPath() && system_->crowd()->isReplanning(crowdIndex_);
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    if (!hasPath()) {
        return {};
    }
    const dtPathCorridor& corridor = system_->crowd()->agent(crowdIndex_).corridor;
    const float* pos = corridor.getPos();
    const float* target = corridor.getTarget();
    return system_->mesh()->corners({pos[0], pos[1], pos[2]}, {target[0], target[1], target[2]},
                                    corridor.getPath(), corridor.getPathCount());
}

float NavMeshAgent::remainingDistance() const {
    NavPath path;
    path.corners = pathCorners();
    // On a cut path the corners stop at the cut; the rest is counted as a straight line to the
    // destination, so the result can be too short.
    const float beyond =
        leg_ && !path.corners.empty() ? Vector3::distance(path.corners.back(), destination_) : 0.0f;
    return path.length() + beyond;
}

bool NavMeshAgent::warp(const Vector3& position) {
    if (system_ == nullptr || system_->mesh() == nullptr) {
        return warnOnce(warnedPlacement_, "navigation: agent '" + gameObject().name() +
                                              "' cannot warp: there is no navigation mesh");
    }
    // Tested before leaving the crowd, so a refused warp leaves the agent and its path as they
    // were. A warp that goes through drops the path.
    if (!system_->mesh()->locate(position, system_->placementExtents())) {
        engine().log().warning("navigation: agent '" + gameObject().name() + "' cannot warp to " +
                               describePoint(position) + ": it is not close to the navigation mesh");
        return false;
    }
    leaveCrowd();
    place(position);
    return isOnNavMesh();
}

bool NavMeshAgent::isOnNavMesh() const {
    return crowdIndex_ >= 0 && system_->crowd()->isWalking(crowdIndex_);
}

Vector3 NavMeshAgent::velocity() const {
    if (crowdIndex_ < 0) {
        return {};
    }
    const float* v = system_->crowd()->agent(crowdIndex_).vel;
    return {v[0], v[1], v[2]};
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (crowdIndex_ < 0) {
        return {};
    }
    // nvel is the wanted velocity after obstacle avoidance, before the acceleration limit that
    // shapes vel.
    const float* v = system_->crowd()->agent(crowdIndex_).nvel;
    return {v[0], v[1], v[2]};
}

Vector3 NavMeshAgent::nextPosition() const {
    if (crowdIndex_ < 0) {
        return transform().position();
    }
    const float* p = system_->crowd()->agent(crowdIndex_).npos;
    return Vector3{p[0], p[1], p[2]} + Vector3::up() * baseOffset_;
}

void NavMeshAgent::beforeCrowdStep() {
    if (crowdIndex_ < 0 || gameObject().isPendingDestroy()) {
        return;
    }
    // The object is not where it was last written, so something else moved it: the agent is placed
    // anew there and its destination planned again. With updatePosition_ off, the object may move
    // apart from its agent.
    if (updatePosition_ && Vector3::distance(transform().position(), lastWritten_) > kExternalMove) {
        const bool hadPath = hasPath_;
        const Vector3 goal = destination_;
        leaveCrowd();
        place(transform().position() - Vector3::up() * baseOffset_);
        if (hadPath && crowdIndex_ >= 0) {
            setDestination(goal);
        }
        if (crowdIndex_ < 0) {
            return;
        }
    }
    const NavCrowd::AgentParams wanted = wantedParams();
    // Settings can change between steps, so they are compared here and sent on only when they
    // differ; after a fresh place() they already match.
    if (!(wanted == applied_)) {
        system_->crowd()->setParams(crowdIndex_, wanted);
        applied_ = wanted;
    }
}

// Adds up the way left along the crowd's next corners. It is meant to run once a step, as it
// compares the distance with the one stored by the last call.
bool NavMeshAgent::arrived(float seconds) {
    const dtCrowdAgent& ag = system_->crowd()->agent(crowdIndex_);
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
        return false;
    }
    // Detour drops corners the agent already stands on, so an empty list means the end is reached.
    if (ag.ncorners == 0) {
        return true;
    }
    // The list holds just the next few corners; without the end flag on the last one, the goal is
    // farther off and the sum would be too short.
    if ((ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
        return false;
    }
    Vector3 at{ag.npos[0], ag.npos[1], ag.npos[2]};
    float distance = 0.0f;
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vector3 corner{ag.cornerVerts[i * 3], ag.cornerVerts[i * 3 + 1], ag.cornerVerts[i * 3 + 2]};
        distance += Vector3::distance(at, corner);
        at = corner;
    }
    // The crowd's steering keeps an agent's body off the mesh border, so an end on or near the border may
    // be reached only to within a radius or two: the agent has arrived once it gets no closer.
    const bool stalled =
        distance <= 2.0f * applied_.radius && lastEndDistance_ - distance < kStallSpeed * seconds;
    // Stored after the comparison above, which asks for progress over this step: at 0.02 seconds,
    // gaining less than 0.001 within two radii of the end counts as stalled.
    lastEndDistance_ = distance;
    return distance <= std::max(stoppingDistance_, kArrivalEpsilon) || stalled;
}

void NavMeshAgent::afterCrowdStep(float seconds) {
    if (crowdIndex_ < 0 || gameObject().isPendingDestroy()) {
        return;
    }
    if (hasPath_ && system_->crowd()->agent(crowdIndex_).targetState == DT_CROWDAGENT_TARGET_FAILED) {
        engine().log().warning("navigation: agent '" + gameObject().name() + "' lost its path to " +
                               describePoint(destination_));
        resetPath();
    } else if (hasPath_ && leg_) {
        // A cut path is not tested for arrival, because its corridor ends at the cut and not at
        // the goal.
        continueLongPath();
    } else if (hasPath_ && !stopped_ && arrived(seconds)) {
        system_->crowd()->halt(crowdIndex_);
        hasPath_ = false;
    }
    writePose(seconds);
}

void NavMeshAgent::writePose(float seconds) {
    if (updatePosition_) {
        transform().setPosition(nextPosition());
        // Remembered so that the next beforeCrowdStep() does not take this write for an outside
        // move.
        lastWritten_ = transform().position();
    }
    if (updateRotation_) {
        turnTowardsVelocity(seconds);
    }
}

void NavMeshAgent::turnTowardsVelocity(float seconds) {
    const Vector3 v = velocity();
    if (std::sqrt(v.x * v.x + v.z * v.z) < kMinTurnSpeed) {
        return;
    }
    const Vector3 forward = transform().forward();
    const float current = std::atan2(forward.x, forward.z) * kRadToDeg;
    const float wanted = std::atan2(v.x, v.z) * kRadToDeg;
    const float maxTurn = atLeast(angularSpeed_, 0.0f) * seconds;
    // From 170 to -170 the difference of -340 wraps to 20, so the turn goes the short way; at 120
    // degrees a second and 0.1 seconds, 12 of it are taken.
    const float turn = std::clamp(wrapDegrees(wanted - current), -maxTurn, maxTurn);
    // Sets a pure heading, so pitch or roll the object had is lost.
    transform().setRotation(Quaternion::angleAxis(current + turn, Vector3::up()));
}

}  // namespace fl
