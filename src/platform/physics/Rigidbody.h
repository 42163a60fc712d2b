#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class PhysicsSystem;
struct BodyEntry;

// A body the physics world moves. Its colliders are the solid ones on its object and on child objects
// without a body of their own; its centre of mass is its object's origin. A dynamic body moves its object
// after every physics step, and moving the object by hand moves the body there. A kinematic body is moved
// only by its object and pushes dynamic bodies out of its way.
//
// Drag takes max(0, 1 − drag × step) of the velocity each step, angular drag likewise for the spin.
// A body leaves the world with its object or itself disabled and comes back at rest, or with the
// velocity set while it was out. Forces given while it is out are dropped.
class Rigidbody : public Component {
  public:
    static constexpr const char* kTypeName = "Rigidbody";
    static constexpr float kMinMass = 1e-7f;
    static void describe(TypeBuilder<Rigidbody>& t);

    ~Rigidbody() override;
    void onEnabled() override;
    void onDisabled() override;

    float mass() const { return mass_; }
    // Not above 0 or not a number: kept at kMinMass with a log line.
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Becoming dynamic starts the body at rest.
    void setKinematic(bool kinematic);
    // Radians per second; the spin is clamped to it after every step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    // Rotation about each world axis can be frozen.
    bool freezeRotationX() const { return freezeRotationX_; }
    bool freezeRotationY() const { return freezeRotationY_; }
    bool freezeRotationZ() const { return freezeRotationZ_; }
    void setFreezeRotation(bool x, bool y, bool z);
    void setFreezeRotation(bool all) { setFreezeRotation(all, all, all); }

    Vector3 velocity() const;
    void setVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& radiansPerSecond);
    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic bodies are moved through their object; these are the same as setting its pose.
    void movePosition(const Vector3& position);
    void moveRotation(const Quaternion& rotation);

    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void addTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position`: full strength for a body at it, falling linearly with the body's distance
    // to nothing at `radius`. The push points from a centre `upwardsModifier` below `position`, so bodies
    // beside a blast are lifted as well as thrown. A radius not above 0 pushes nothing (with a log line).
    void addExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // A dynamic body whose speed and spin both stay below these for two seconds falls asleep: Bullet
    // leaves it out of the step until something moves, pushes or touches it awake.
    float sleepVelocity() const { return sleepVelocity_; }
    float sleepAngularVelocity() const { return sleepAngularVelocity_; }
    // Metres and radians per second (0.8 and 1 unless set); a value below 0 or not a number takes that
    // default.
    void setSleepThresholds(float velocity, float angularVelocity);
    bool isSleeping() const;
    void sleep();
    void wakeUp();

  private:
    friend class PhysicsWorld;

    PhysicsSystem* physics() const;
    void changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = 7.0f;
    float sleepVelocity_ = 0.8f;
    float sleepAngularVelocity_ = 1.0f;
    bool freezeRotationX_ = false;
    bool freezeRotationY_ = false;
    bool freezeRotationZ_ = false;
    int interpolation_ = 0;  // presentational; kept for scene data

    // While the body is out of the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;

    mutable PhysicsSystem* system_ = nullptr;
    BodyEntry* entry_ = nullptr;
};

}  // namespace fl
