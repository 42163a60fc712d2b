#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/HitRouting.h"
#include "core/PlayerFrame.h"
#include "core/PlayerStance.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class CameraControl;
class CapsuleCollider;
class Collider;
class Footsteps;
class InputControl;
struct PlayerControls;
class PlayerStatus;
class Rigidbody;
class SmoothMouseLook;
class WeaponControl;

enum class sprintType { hold = 0, toggle = 1, both = 2 };

// The player's physical body: a capsule on a rotation-frozen physics body, pushed by velocity changes
// every physics step. It walks, runs on stamina, crouches and goes prone (the capsule shrinks with the
// feet kept where they are), jumps with extra gravity in the air, steps onto ledges, refuses slopes
// above its limit, swims and climbs when volumes say so, leans, and takes fall and drowning damage
// through the player's damage receiver. The object's origin is at the feet; "the body's position" below
// is the capsule's centre.
class FPSRigidBodyWalker : public Component, public PlayerStance, public PlayerFramePart {
  public:
    static constexpr const char* kTypeName = "FPSRigidBodyWalker";
    static void describe(TypeBuilder<FPSRigidBodyWalker>& t);

    // What soldiers see of this body.
    bool isCrouched() const override { return crouched; }
    bool isProne() const override { return prone; }
    bool isRunning() const override { return canRun; }
    float leanAmount() const override { return leanAmt; }
    GameObject* leanObject() const override;
    float capsuleHeight() const override;
    double lastDropTime() const override { return dropTime; }

    // As the camera, the footsteps and tests see the body.
    bool isGrounded() const { return grounded; }
    bool isMoving() const { return moving; }
    bool isClimbing() const { return climbing; }
    bool isInWater() const { return inWater; }
    bool isHoldingBreath() const { return holdingBreath; }
    bool isSprinting() const { return sprintActive; }
    bool isJumping() const { return jumping; }
    bool sprintCancelled() const { return cancelSprint; }
    bool outOfStamina() const { return staminaDepleted; }
    float stamina() const { return staminaForSprintAmt; }
    // Game time of the last landing.
    float landedAt() const { return landStartTime; }
    // The sideways offset of the lean, in metres.
    float leanOffset() const { return leanPos; }
    bool onMovingPlatform() const { return playerParented; }
    // The camera's height above the body's centre, and how fast the camera follows it.
    float eyeHeight() const { return midPos; }
    float eyeDamping() const { return camDampSpeed; }
    float strafeInput() const { return inputX; }
    float forwardInput() const { return inputY; }
    const Vector3& moveVelocity() const { return velocity; }
    const Vector3& lastVelocityChange() const { return velocityChange; }
    float diveStartedAt() const { return diveStartTime; }
    // What a water volume tells the body: it is in water, and its head went under or came up (the breath is
    // held from now).
    void wade(bool water) { inWater = water; }
    void holdBreath(bool holding);
    // The stance flag alone, as the stance controls leave it; the capsule and camera follow it.
    void lieProne(bool lying) { prone = lying; }
    // A landing now, as the ground probe reports one.
    void land() { landStartTime = now(); }
    // The ground's surface tag, as the last ground probe saw it.
    const std::string& groundTag() const { return groundTag_; }
    // The capsule's centre in the world.
    Vector3 bodyCentre() const;
    // Probes cast in the last physics step (wall, ground, slope, step and lean).
    int probesLastStep() const { return probes_; }

    void onEnabled() override;
    void onStarted() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionStay(const struct Collision& collision) override;
    void onCollisionExit(const struct Collision& collision) override;

    void CalculateFallingDamage(float fallDistance);

    // The body's share of the player's frame: stance, movement and whether the gun is lowered now.
    void fillFrame(PlayerFrame& frame) const override;
    void lowerWeapon() override { hideWeapon = true; }

  private:
    // Speeds and input.
    float walkSpeed = 4.0f, sprintSpeed = 9.0f, swimSpeed = 4.0f, jumpSpeed = 4.0f, climbSpeed = 4.0f;
    float moveSpeedMult = 1.0f;
    float speed = 0.0f;
    float limitStrafeSpeed = 1.0f, diagonalStrafeAmt = 0.7071f;
    float backwardSpeedPercentage = 0.6f, crouchSpeedPercentage = 0.55f, proneSpeedPercentage = 0.45f;
    float strafeSpeedPercentage = 0.8f, zoomSpeedPercentage = 0.6f;
    float speedAmtX = 1.0f, speedAmtY = 1.0f, crouchSpeedAmt = 1.0f, proneSpeedAmt = 1.0f,
          zoomSpeedAmt = 1.0f;
    bool zoomSpeed = false;
    float inputX = 0.0f, inputY = 0.0f, inputXSmoothed = 0.0f, inputYSmoothed = 0.0f;
    float InputLerpSpeed = 12.0f, InputXLerpSpeed = 12.0f, InputYLerpSpeed = 12.0f;
    int maxVelocityChange = 5;
    float verticalSpeedLimit = 9.0f;
    // Sprint and stamina.
    bool allowSprinting = true;
    sprintType sprintMode = sprintType::both;
    float sprintDelay = 0.4f;
    bool limitedSprint = true;
    float staminaForSprint = 5.0f, staminaForSprintAmt = 5.0f;
    bool sprintRegenWait = true;
    float sprintRegenTime = 3.0f;
    bool staminaDepleted = false, breathFxState = false, catchBreathSound = true;
    bool forwardSprintOnly = true, sprintReload = false, jumpCancelsSprint = false;
    bool sprintActive = false, canRun = true, cancelSprint = false;
    float sprintStart = -2.0f, sprintEnd = 0.0f;
    bool sprintStartState = false, sprintEndState = false;
    float sprintStopTime = 0.0f;
    bool sprintStopState = true;
    // Stance, lean and jump.
    bool allowCrouch = true, allowProne = true, allowJumping = true, allowLeaning = true;
    bool crouched = false, prone = false, crouchRisen = false, proneRisen = false;
    bool crouchState = false, proneState = false;
    float lastCrouchTime = 0.0f, lastProneTime = 0.0f, crouchDelay = 0.57f, proneDelay = 0.8f;
    bool proneMove = false;
    float camDampSpeed = 0.1f;
    float standingCamHeight = 0.89f, crouchingCamHeight = 0.45f, proneCamHeight = -0.2f, midPos = 0.9f;
    float standingCapsuleheight = 2.0f, crouchingCapsuleHeight = 1.25f;
    float playerHeightMod = 0.0f;
    float capsuleCheckRadius = 0.45f, capsuleCastHeight = 0.9f, rayCastHeight = 2.6f, capsuleCastDist = 0.4f;
    float leanDistance = 0.75f, standLeanAmt = 1.0f, crouchLeanAmt = 1.0f;
    float leanAmt = 0.0f, leanPos = 0.0f, leanVel = 0.0f;
    Handle<CapsuleCollider> leanCol;
    bool jumping = false, jumpBtn = true, jumpfxstate = true;
    float jumpTimer = 0.0f, antiBunnyHopFactor = 0.35f;
    float landStartTime = 0.0f;
    bool landState = false;
    std::string landfx;
    // Ground, steps, slopes, falls, water.
    bool grounded = false;
    float airTime = 0.0f;
    bool airTimeState = false;
    int slopeLimit = 40;
    bool rayTooSteep = false, capsuleTooSteep = false;
    float lowpos = 0.0f;
    float maxStepHeight = 0.8f, stepHeight = 0.17f, stepDelay = 0.1f, lastStepTime = -64.0f, stepDist = 0.0f;
    bool lowerMoveFriction = true, frictionState = false;
    float fallDamageThreshold = 5.5f, fallDamageMultiplier = 2.0f;
    float fallStartLevel = 0.0f, fallingDistance = 0.0f;
    bool falling = false;
    bool inWater = false, swimming = false, belowWater = false, holdingBreath = false, canWaterJump = true;
    float swimStartTime = 0.0f, diveStartTime = 0.0f, drownStartTime = 0.0f;
    float holdBreathDuration = 15.0f, drownDamage = 7.0f;
    bool drowning = false;
    float swimmingVerticalSpeed = 0.0f, verticalSpeedAmt = 4.0f;
    bool climbing = false;
    bool hideWeapon = false, hideState = false;
    bool lowerGunForClimb = true, lowerGunForSwim = true, lowerGunForHold = true, holdingObject = false;
    bool moving = false;
    Vector3 velocity, moveDirection, velocityChange, checkDirection;
    std::uint32_t clipMask =
        kDefaultRaycastLayers & ~layerBit(kPlayerLayer) & ~layerBit(kLeanLayer) & ~layerBit(8);
    bool playerParented = false;
    // Game time a carried object was last let go of; nothing is carried yet, so it stays long past.
    float dropTime = -10.0f;

    float now() const;
    float bodyHeight() const;
    float capsuleRadius() const;
    bool alive() const;
    bool restarting() const;
    bool zoomed() const;
    PlayerStatus* status() const;
    WeaponControl* weapon() const;

    void followLookYaw();
    bool roomToStand(bool fromProne);
    bool roomToCrouch();
    void updateCrouch(const PlayerControls& in);
    void updateProne(const PlayerControls& in);
    void standFromJumpPress(const PlayerControls& in);
    void updateCamLatches();
    void updateFriction();
    void updateLandingAndJump(const PlayerControls& in);
    void startJump();

    void exchangeWithVitals();
    void readInputs(const PlayerControls& in, float dt);
    void updateWeaponLowering();
    void trackAir();
    void stepUp();
    void landFromFall();
    void updateRunning(const PlayerControls& in, float dt);
    void cancelRunning();
    void easeFactors(float dt);
    void resizeCapsule(float dt);
    void setCapsuleHeight(float height);
    void updateLean(const PlayerControls& in, float dt);
    void swimClimbVertical(const PlayerControls& in);
    void updateDrowning();
    void probeGround();
    void probeSlope();
    void push(const PlayerControls& in);
    void applyGravity(const PlayerControls& in, float dt);
    void playAtCamera(const std::string& clip);
    void playerSound(int which);

    std::optional<RaycastHit> ray(const Vector3& from, const Vector3& dir, float distance,
                                  bool ignoreTriggers);

    Handle<Rigidbody> body_;
    Handle<CapsuleCollider> capsule_;
    Handle<InputControl> input_;
    Handle<SmoothMouseLook> look_;
    Handle<Footsteps> footsteps_;
    Handle<CameraControl> camera_;
    float cameraSmoothSpeedAmt = 0.075f;
    float capsuleFriction_ = 0.6f;
    std::string groundTag_;
    int probes_ = 0;
    bool wallAhead_ = false;
    bool groundHitThisStep_ = false;
};

}  // namespace fl
