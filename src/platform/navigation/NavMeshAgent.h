#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavPath.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class NavigationSystem;

// Walks its object over the navigation mesh as a member of the scene's crowd. Enabling places it where its
// object stands (re-enabling places it afresh); it stays off the mesh, with a warning, when no mesh is close.
// Each frame the crowd step moves the object (position, and yaw along its velocity at angularSpeed) unless
// updatePosition / updateRotation are off. Moving the object by other means while updatePosition is on
// warps the agent there, keeping its destination.
class NavMeshAgent final : public Component {
  public:
    static constexpr const char* kTypeName = "NavMeshAgent";
    static void describe(TypeBuilder<NavMeshAgent>& t);

    ~NavMeshAgent() override;
    void onEnabled() override;
    void onDisabled() override;

    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond) { speed_ = metresPerSecond; }
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float metresPerSecond2) { acceleration_ = metresPerSecond2; }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float metres) { stoppingDistance_ = metres; }
    float radius() const { return radius_; }
    void setRadius(float metres) { radius_ = metres; }
    float height() const { return height_; }
    void setHeight(float metres) { height_ = metres; }
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float metres) { baseOffset_ = metres; }
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool on);
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool on) { updateRotation_ = on; }

    // Finds the path at once: on success hasPath() is true before this returns. A destination that cannot
    // be reached gives a partial path to the nearest reachable point. False, with no path, when the agent
    // or the destination is off the mesh.
    bool setDestination(const Vector3& target);
    void resetPath();
    // The destination on the mesh (where the last successful setDestination snapped to).
    const Vector3& destination() const { return destination_; }
    // A path is kept until the agent arrives within stoppingDistance of its end (or gets no closer to an
    // end on the mesh border), until it is reset, or until the crowd loses it (with a warning).
    bool hasPath() const;
    // Paths are found at once, so this is true only while the crowd replans a corridor that became invalid.
    bool pathPending() const;
    NavPathStatus pathStatus() const { return hasPath() ? pathStatus_ : NavPathStatus::Invalid; }
    // Along the path from the agent to its end; 0 without a path. For a path longer than the crowd holds
    // at once, the part beyond what it holds counts as a straight line.
    float remainingDistance() const;
    std::vector<Vector3> pathCorners() const;

    // A stopped agent brakes and keeps its path; resuming walks on along it.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped) { stopped_ = stopped; }
    void stop() { stopped_ = true; }
    void resume() { stopped_ = false; }

    // Places the agent at the mesh point nearest `position`, dropping its path. False when no mesh is near.
    bool warp(const Vector3& position);
    bool isOnNavMesh() const;
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // Where the simulation has the agent, whether or not the object follows it.
    Vector3 nextPosition() const;

    // Called by the navigation system.
    void beforeCrowdStep();
    void afterCrowdStep(float seconds);
    void meshReplaced();
    void systemGone() { system_ = nullptr; }

  private:
    NavCrowd::AgentParams wantedParams() const;
    void place(const Vector3& position);
    void leaveCrowd();
    void writePose(float seconds);
    void turnTowardsVelocity(float seconds);
    bool arrived(float seconds);
    bool planTo(const NavMesh::Location& goal);
    void continueLongPath();
    bool warnOnce(bool& flag, const std::string& text);

    // Fields set from scene data.
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    NavCrowd::AgentParams applied_;
    Vector3 destination_;
    Vector3 lastWritten_;
    NavPathStatus pathStatus_ = NavPathStatus::Invalid;
    NavMesh::Location goal_;
    float lastEndDistance_ = 0.0f;
    bool hasPath_ = false;
    bool leg_ = false;  // the crowd holds only the first part of the path to goal_
    bool stopped_ = false;
    // One warning per kind until the agent succeeds again, so a routine retrying every few frames stays
    // quiet.
    bool warnedPlacement_ = false;
    bool warnedDestination_ = false;
};

}  // namespace fl
