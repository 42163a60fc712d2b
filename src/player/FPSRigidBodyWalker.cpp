/*
 * Moves the player's physics body from the controls: walking, running, stances, leaning, jumping,
 * swimming, climbing, falls and drowning. Each frame, update turns the body to the look yaw,
 * settles the stance, then handles friction, landing and jumps. Each physics step, fixedUpdate
 * trades state with PlayerStatus, turns controls into smoothed input, tracks falls and running,
 * probes the ground and finally pushes the Rigidbody. The two halves share flags such as grounded,
 * crouched, prone and jumping. The probes run late in the step, so the earlier parts of it work
 * with the grounded result of the step before.
 */
#include "player/FPSRigidBodyWalker.h"

#include <algorithm>
#include <cmath>

#include "core/DamageReceivers.h"
#include "core/GameConfiguration.h"
#include "core/WeaponControl.h"
#include "platform/Engine.h"
#include "platform/math/SmoothDamp.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/GameObject.h"
#include "player/CameraControl.h"
#include "player/Footsteps.h"
#include "player/InputControl.h"
#include "player/PlayerStatus.h"
#include "player/SmoothMouseLook.h"

namespace fl {

namespace {

constexpr float kRadToDeg = 57.29578f;
// Seconds after a scene load during which the capsule is not resized and no lean starts.
constexpr float kSceneWarmUp = 0.5f;

// Stops exactly at the target instead of overshooting; step must not be negative.
float moveTowards(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

// Moves by `rate` per second only while more than 0.1 away, as the speed easing does.
float easeSpeed(float value, float target, float rate, float dt) {
    // The 0.1 dead band means the speed may settle slightly off its target. Going from 4 to 6 at
    // rate 12 with dt 0.02 adds 0.24 a step and stops once within 0.1 of 6.
    return std::fabs(value - target) > 0.1f ? moveTowards(value, target, rate * dt) : value;
}

// The clamp on t makes a large rate times dt land on b rather than pass it.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Degrees between a surface normal and straight up: 0 for a level floor, 90 for a wall, 180 for a
// ceiling. The clamp keeps rounding just past 1 from turning acos into NaN.
float angleToUp(const Vector3& normal) {
    return std::acos(std::clamp(normal.normalized().y, -1.0f, 1.0f)) * kRadToDeg;
}

bool soundOn() {
    return GameConfiguration::isSoundON();
}

}  // namespace

void FPSRigidBodyWalker::describe(TypeBuilder<FPSRigidBodyWalker>& t) {
    using W = FPSRigidBodyWalker;
    // onStarted derives further values from some of these once: sprintDelay from sprintMode, the
    // cast lengths and the jump scaling from standingCapsuleheight. Changing those fields later
    // does not refresh what was derived.
    t.field("walkSpeed", &W::walkSpeed)
        .field("sprintSpeed", &W::sprintSpeed)
        .field("swimSpeed", &W::swimSpeed)
        .field("jumpSpeed", &W::jumpSpeed)
        .field("climbSpeed", &W::climbSpeed)
        .field("maxVelocityChange", &W::maxVelocityChange)
        .field("verticalSpeedLimit", &W::verticalSpeedLimit)
        .field("allowSprinting", &W::allowSprinting)
        .field("sprintMode", &W::sprintMode)
        .field("limitedSprint", &W::limitedSprint)
        .field("staminaForSprint", &W::staminaForSprint)
        .field("sprintRegenWait", &W::sprintRegenWait)
        .field("sprintRegenTime", &W::sprintRegenTime)
        .field("forwardSprintOnly", &W::forwardSprintOnly)
        .field("sprintReload", &W::sprintReload)
        .field("jumpCancelsSprint", &W::jumpCancelsSprint)
        .field("allowCrouch", &W::allowCrouch)
        .field("allowProne", &W::allowProne)
        .field("allowJumping", &W::allowJumping)
        .field("allowLeaning", &W::allowLeaning)
        .field("standingCamHeight", &W::standingCamHeight)
        .field("crouchingCamHeight", &W::crouchingCamHeight)
        .field("proneCamHeight", &W::proneCamHeight)
        .field("standingCapsuleheight", &W::standingCapsuleheight)
        .field("crouchingCapsuleHeight", &W::crouchingCapsuleHeight)
        .field("leanDistance", &W::leanDistance)
        .field("leanCol", &W::leanCol)
        .field("slopeLimit", &W::slopeLimit)
        .field("maxStepHeight", &W::maxStepHeight)
        .field("fallDamageThreshold", &W::fallDamageThreshold)
        .field("fallDamageMultiplier", &W::fallDamageMultiplier)
        .field("holdBreathDuration", &W::holdBreathDuration)
        .field("drownDamage", &W::drownDamage);
}

// ---- links and geometry

float FPSRigidBodyWalker::now() const {
    // The timers here are compared in this narrowed game time, so new ones should use it too
    // rather than mix in another clock.
    return static_cast<float>(engine().time().gameTime());
}

float FPSRigidBodyWalker::capsuleRadius() const {
    const CapsuleCollider* c = capsule_.get();
    return c ? c->radius() : 0.5f;
}

float FPSRigidBodyWalker::capsuleHeight() const {
    const CapsuleCollider* c = capsule_.get();
    return c ? c->height() : standingCapsuleheight;
}

GameObject* FPSRigidBodyWalker::leanObject() const {
    CapsuleCollider* lean = leanCol.get();
    return lean ? &lean->gameObject() : nullptr;
}

// World position of the capsule's centre, not of the feet. It moves when setCapsuleHeight changes
// the capsule: shrinking from 2.0 to 1.2 lowers it by 0.4 at unit scale.
Vector3 FPSRigidBodyWalker::bodyCentre() const {
    const CapsuleCollider* c = capsule_.get();
    return c ? transform().transformPoint(c->center()) : transform().position();
}

float FPSRigidBodyWalker::bodyHeight() const {
    return bodyCentre().y;
}

PlayerStatus* FPSRigidBodyWalker::status() const {
    return gameObject().getComponent<PlayerStatus>();
}

WeaponControl* FPSRigidBodyWalker::weapon() const {
    PlayerStatus* s = status();
    return s ? s->currentWeapon() : nullptr;
}

// A body without a PlayerStatus counts as alive and can still move. The limit is above 1 hit
// point, so exactly 1 already counts as dead.
bool FPSRigidBodyWalker::alive() const {
    const PlayerStatus* s = status();
    return s == nullptr || s->currentHitPoints() > 1.0f;
}

bool FPSRigidBodyWalker::restarting() const {
    const PlayerStatus* s = status();
    return s != nullptr && s->isRestarting();
}

bool FPSRigidBodyWalker::zoomed() const {
    const PlayerStatus* s = status();
    return s != nullptr && s->isZoomed();
}

// Casts against clipMask and adds to probes_, which fixedUpdate resets at the start of each step.
// Pass ignoreTriggers when a trigger volume must not count as solid.
std::optional<RaycastHit> FPSRigidBodyWalker::ray(const Vector3& from, const Vector3& dir, float distance,
                                                  bool ignoreTriggers) {
    ++probes_;
    return engine().physics().raycast(from, dir, distance, clipMask,
                                      ignoreTriggers ? QueryTriggers::Ignore : QueryTriggers::Collide);
}

void FPSRigidBodyWalker::onEnabled() {
    if (Rigidbody* b = gameObject().getComponent<Rigidbody>()) {
        body_ = Handle<Rigidbody>(b);
        // Rotation is frozen so that contacts cannot tip the capsule over; followLookYaw sets the
        // heading directly instead.
        b->setFreezeRotation(true);
        b->setUseGravity(true);
    }
    if (CapsuleCollider* c = gameObject().getComponent<CapsuleCollider>()) {
        capsule_ = Handle<CapsuleCollider>(c);
    }
}

// The order matters: the capsule is found in onEnabled and set to standing height here before the
// probe lengths are taken from it.
void FPSRigidBodyWalker::onStarted() {
    input_ = Handle<InputControl>(gameObject().getComponent<InputControl>());
    if (CameraControl* cam = CameraControl::main()) {
        camera_ = Handle<CameraControl>(cam);
        cameraSmoothSpeedAmt = cam->followSmoothing();
        if (const Transform* rig = cam->transform().parent()) {
            look_ = Handle<SmoothMouseLook>(rig->gameObject().getComponent<SmoothMouseLook>());
            footsteps_ = Handle<Footsteps>(rig->gameObject().getComponent<Footsteps>());
        }
    }
    if (!body_ || !capsule_) {
        // Only a warning: update and fixedUpdate return early while either component is missing.
        engine().log().warning("FPSRigidBodyWalker on \"" + gameObject().name() +
                               "\": needs a Rigidbody and a CapsuleCollider; the body stays put");
    }
    moveSpeedMult = 1.0f;
    staminaForSprintAmt = staminaForSprint;
    setCapsuleHeight(standingCapsuleheight);
    const float height = capsuleHeight();
    // How far the standing height departs from the 2.24 reference: 2.8 gives 0.56, and 2.24 gives
    // 0.
    playerHeightMod = standingCapsuleheight - 2.24f;
    // Slightly slimmer than the real capsule, so that room checks and casts do not catch on walls
    // the body is merely touching.
    capsuleCheckRadius = 0.9f * capsuleRadius();
    if (CapsuleCollider* lean = leanCol.get()) {
        lean->setRadius(capsuleCheckRadius);
    }
    capsuleCastHeight = 0.45f * height;
    rayCastHeight = 1.3f * height;
    // Scales the jump with body height and overwrites the field, so it must run only once. With a
    // standing height of 2.8 the divisor is 1 - 0.56 / 2.8 = 0.8, which makes jumpSpeed 1.25 times
    // larger.
    jumpSpeed /= (1.0f - playerHeightMod / height);
    lowpos = bodyHeight();
    if (const CapsuleCollider* c = capsule_.get()) {
        capsuleFriction_ = c->friction();
    }
    // The longest press that still leaves the run on after release. In hold mode 0 makes a release
    // end the run, 999 makes the key a plain toggle, and otherwise a tap under 0.4 s toggles while
    // a longer press runs only while held.
    sprintDelay = sprintMode == sprintType::hold ? 0.0f : (sprintMode == sprintType::toggle ? 999.0f : 0.4f);
}

// ---- every frame

void FPSRigidBodyWalker::fillFrame(PlayerFrame& f) const {
    f.inputX = inputX;
    f.inputY = inputY;
    f.hideWeapon = hideWeapon;
    f.sprintActive = sprintActive;
    f.sprintReload = sprintReload;
    f.cancelSprint = cancelSprint;
    f.moving = moving;
    f.prone = prone;
    f.crouched = crouched;
    f.forwardSprintOnly = forwardSprintOnly;
    f.grounded = grounded;
    f.jumping = jumping;
    f.fallingDistance = fallingDistance;
    f.holdingBreath = holdingBreath;
    // The settings say whether the body lowers the gun; it does only under water or on a ladder.
    f.lowerGunForSwim = lowerGunForSwim && holdingBreath;
    f.lowerGunForClimb = lowerGunForClimb && climbing;
    f.holdingObject = holdingObject;
    f.playerHeightMod = playerHeightMod;
}

// Stance comes before jumping because standFromJumpPress must consume the press that gets the
// player up. Crouch comes before prone: entering a crouch stamps lastProneTime with the current
// time, so pressing both keys in one frame cannot also start prone in that frame.
void FPSRigidBodyWalker::update() {
    const InputControl* control = input_.get();
    if (control == nullptr || !body_ || !capsule_) {
        return;
    }
    const PlayerControls& in = control->controls();
    followLookYaw();
    if (allowCrouch) {
        updateCrouch(in);
    }
    if (allowProne) {
        updateProne(in);
    }
    standFromJumpPress(in);
    updateCamLatches();
    updateFriction();
    updateLandingAndJump(in);
}

void FPSRigidBodyWalker::followLookYaw() {
    if (const SmoothMouseLook* look = look_.get()) {
        // Only the yaw is copied, so looking up or down leaves the capsule upright.
        const float yaw = look->transform().rotation().toEuler().y;
        transform().setRotation(Quaternion::fromEuler({0.0f, yaw, 0.0f}));
    }
}

// True when a standing capsule would fit here. The top sphere is placed so that its full check
// radius would end at feet + standingCapsuleheight; the test itself uses 0.9 of that radius.
// Triggers are ignored so that they do not keep the player down.
bool FPSRigidBodyWalker::roomToStand(bool fromProne) {
    const float feet = transform().position().y;
    const Vector3 base{bodyCentre().x, feet + capsuleCheckRadius + 0.1f, bodyCentre().z};
    const Vector3 top = base + Vector3::up() * (standingCapsuleheight - 0.1f - 2.0f * capsuleCheckRadius);
    // From prone the whole height is tested from the feet up. From a crouch the test starts above
    // the body's centre, since the crouched capsule already fills the space below.
    const Vector3 from = fromProne ? base : bodyCentre() + Vector3::up() * 0.75f;
    ++probes_;
    return !engine().physics().checkCapsule(from, top, 0.9f * capsuleCheckRadius, clipMask,
                                            QueryTriggers::Ignore);
}

// The same fit test for the crouched height, needed only when rising from prone, whose capsule is
// lower still.
bool FPSRigidBodyWalker::roomToCrouch() {
    const float feet = transform().position().y;
    const Vector3 base{bodyCentre().x, feet + capsuleCheckRadius + 0.1f, bodyCentre().z};
    const Vector3 top = base + Vector3::up() * (crouchingCapsuleHeight - 0.1f - 2.0f * capsuleCheckRadius);
    ++probes_;
    return !engine().physics().checkCapsule(base, top, capsuleCheckRadius, clipMask, QueryTriggers::Ignore);
}

// One press gives one change: crouchState latches until the key is released. Without the key, or
// in water or on a ladder, a crouched player who runs, climbs or swims gets up as soon as there is
// room, tried again each frame.
void FPSRigidBodyWalker::updateCrouch(const PlayerControls& in) {
    const float t = now();
    if (!in.held(Control::Crouch) || swimming || climbing) {
        crouchState = false;
        if ((canRun || climbing || swimming) && crouched && roomToStand(false)) {
            crouched = false;
            camDampSpeed = 0.2f;
        }
        return;
    }
    // An unfinished delay returns without setting the latch, so a key that stays down takes effect
    // once crouchDelay has passed.
    if (crouchState || lastCrouchTime + crouchDelay >= t) {
        return;
    }
    if (!crouched && crouchRisen) {
        // Standing to crouched only shrinks the capsule and needs no room check; rising from prone
        // does.
        if (!prone) {
            crouched = true;
            camDampSpeed = 0.1f;
        } else if (roomToCrouch()) {
            crouched = true;
            crouchRisen = false;
            prone = false;
            camDampSpeed = 0.15f;
        }
        // Both timers restart, even if there was no room to rise from prone, so the prone key also
        // waits out its delay.
        lastCrouchTime = lastProneTime = t;
        sprintActive = false;
    } else if (roomToStand(prone)) {
        // Reached when already crouched, and also when crouchRisen is still false because the
        // camera has not come up yet; a press then leads to standing, not crouching.
        crouched = false;
        prone = false;
        camDampSpeed = 0.2f;
        lastCrouchTime = t;
    }
    // Set even when there was no room, so a blocked attempt needs a fresh press.
    crouchState = true;
}

// Mirrors updateCrouch with its own latch and delay, but also requires ground: a press in the air
// does nothing, and being airborne rearms the latch.
void FPSRigidBodyWalker::updateProne(const PlayerControls& in) {
    const float t = now();
    if (!in.held(Control::Prone) || swimming || climbing || !grounded) {
        proneState = false;
        if ((canRun || climbing || swimming) && prone && roomToStand(true)) {
            prone = false;
            camDampSpeed = 0.2f;
        }
        return;
    }
    if (proneState || lastProneTime + proneDelay >= t) {
        return;
    }
    if (!prone) {
        prone = true;
        crouched = false;
        camDampSpeed = 0.1f;
        sprintActive = false;
    } else if (roomToStand(true)) {
        prone = false;
        camDampSpeed = 0.2f;
    }
    lastProneTime = lastCrouchTime = t;
    // updateCamLatches sets these again from the camera height, or from the stance alone when
    // there is no camera.
    crouchRisen = proneRisen = false;
    proneState = true;
}

// Uses a jump press to get up from crouch or prone. Under a low ceiling the stance stays as it is.
void FPSRigidBodyWalker::standFromJumpPress(const PlayerControls& in) {
    if (!in.pressed(Control::Jump) || !(crouched || prone)) {
        return;
    }
    if (roomToStand(prone)) {
        crouched = prone = false;
        camDampSpeed = 0.2f;
        // Stamping landStartTime keeps the same press from also starting a jump:
        // updateLandingAndJump runs later in this frame and waits for antiBunnyHopFactor to pass
        // from this moment.
        lastProneTime = lastCrouchTime = landStartTime = now();
    }
}

// Sets the risen latches from how high the eye has actually come, so that a crouch press can tell
// a finished rise from one still under way.
void FPSRigidBodyWalker::updateCamLatches() {
    const CameraControl* cam = camera_.get();
    if (cam != nullptr) {
        const float above = cam->eyeHeight();
        if (above > 0.95f * standingCamHeight) {
            camDampSpeed = 0.1f;
            if (!prone) {
                proneRisen = true;
            }
        }
        if (above > 0.5f * crouchingCamHeight && !crouchRisen) {
            crouchRisen = true;
            camDampSpeed = 0.1f;
        }
    } else {
        // Without a camera the stance settles at once.
        crouchRisen = !crouched && !prone ? true : crouchRisen;
        proneRisen = !prone;
    }
    // updateFriction runs after this, so moving is still the value from the previous frame.
    // PlayerStatus gets the result through exchangeWithVitals.
    proneMove = moving && prone;
}

// Low friction while moving keeps the capsule from sticking to surfaces; high friction at rest
// helps it hold on slopes. frictionState limits the collider changes to the moments when movement
// starts or stops.
void FPSRigidBodyWalker::updateFriction() {
    // Must stay ahead of the early return, because moving is needed even when the friction change
    // is switched off.
    moving = std::fabs(inputY) > 0.15f || std::fabs(inputX) > 0.15f;
    CapsuleCollider* c = capsule_.get();
    if (!lowerMoveFriction || c == nullptr) {
        return;
    }
    if (moving && !frictionState) {
        c->setFriction(0.01f, FrictionCombine::Minimum);
        frictionState = true;
    } else if (!moving && frictionState) {
        c->setFriction(1.0f, FrictionCombine::Maximum);
        frictionState = false;
    }
}

void FPSRigidBodyWalker::updateLandingAndJump(const PlayerControls& in) {
    const float t = now();
    if (!grounded) {
        // Under 0.2 s off the ground the landing counts as already heard, so small bumps do not
        // repeat the sound.
        if (t - airTime > 0.2f) {
            landState = false;
        }
    } else if (jumping) {
        // The ground probe reaches well below the feet and still reports ground just after
        // take-off. Without the 0.1 s wait the jump would end as soon as it began.
        if (jumpTimer + 0.1f < t) {
            if (!inWater && !landfx.empty() && !landState) {
                playAtCamera(landfx);
                landState = true;
            }
            landStartTime = t;
            jumpfxstate = true;
            jumping = false;
        }
    } else if (allowJumping) {
        const WeaponControl* w = weapon();
        const bool zoomOk = !zoomed() || (w != nullptr && w->canJumpZoom());
        // A jump needs a new press, a key released since the last jump, an upright stance and the
        // pause after landing. On a slope marked too steep it is allowed only in water.
        if (in.pressed(Control::Jump) && zoomOk && jumpBtn && !crouched && !prone && !belowWater &&
            canWaterJump && !climbing && landStartTime + antiBunnyHopFactor < t &&
            (!rayTooSteep || inWater)) {
            startJump();
        }
    }
    // Rearms the jump only once the key is up and the landing pause is over, so holding the key
    // does not chain jumps.
    if (!in.held(Control::Jump) && landStartTime + antiBunnyHopFactor < t) {
        jumpBtn = true;
    }
}

void FPSRigidBodyWalker::startJump() {
    jumpTimer = now();
    if (jumpfxstate) {
        playerSound(static_cast<int>(PlayerStatus::Sound::Jump));
        jumpfxstate = false;
    }
    // The take-off speed is sqrt(2 * g * h) with jumpSpeed as h, so the field acts as a height and
    // not a speed. With 2 and gravity -9.81 it is about 6.26 m/s. applyGravity doubles gravity in
    // the air, so the rise is nearer 1 m than 2 m. The max keeps upward gravity from giving NaN.
    const float g = engine().physics().gravity().y;
    body_->addForce(Vector3::up() * std::sqrt(std::max(0.0f, -2.0f * jumpSpeed * g)),
                    ForceMode::VelocityChange);
    jumping = true;
    jumpBtn = false;
    if (jumpCancelsSprint && sprintActive) {
        cancelRunning();
    }
}

// ---- every physics step

void FPSRigidBodyWalker::fixedUpdate() {
    const InputControl* control = input_.get();
    Rigidbody* b = body_.get();
    if (control == nullptr || b == nullptr || !capsule_) {
        return;
    }
    // The order below carries data forward: readInputs gives updateRunning and stepUp their
    // direction, updateRunning sets the speed that push uses, swimClimbVertical sets the climbing
    // speed push adds, and probeSlope must finish before push decides whether to hold the body
    // back.
    const PlayerControls& in = control->controls();
    probes_ = 0;
    const float dt = engine().time().fixedDeltaTime();
    velocity = b->velocity();
    exchangeWithVitals();
    // Once dead, the last inputs stay as they were, but push returns before applying them.
    if (alive()) {
        readInputs(in, dt);
    }
    updateWeaponLowering();
    trackAir();
    updateRunning(in, dt);
    resizeCapsule(dt);
    updateLean(in, dt);
    if ((climbing || swimming) && !jumping) {
        swimClimbVertical(in);
    }
    updateDrowning();
    probeGround();
    probeSlope();
    // Used by push in this step and by readInputs in the next. It applies only when both axes
    // exceed 0.5, so that diagonal input does not add up to extra speed.
    limitStrafeSpeed = std::fabs(inputX) > 0.5f && std::fabs(inputY) > 0.5f ? diagonalStrafeAmt : 1.0f;
    push(in);
    applyGravity(in, dt);
    Vector3 v = b->velocity();
    // Only upward speed is capped; falling speed is not limited here.
    if (v.y > verticalSpeedLimit) {
        v.y = verticalSpeedLimit;
        b->setVelocity(v);
    }
}

void FPSRigidBodyWalker::exchangeWithVitals() {
    PlayerStatus* s = status();
    if (s == nullptr) {
        return;
    }
    // The fields are filled by position, so this list must match the declaration order of
    // PlayerStatus::BodyState.
    PlayerStatus::BodyState state{holdingBreath, drowning, proneMove, hideWeapon, moveSpeedMult, false};
    s->exchangeBody(state);
    moveSpeedMult = state.moveSpeedMult;
    // A request from the player's side stops the run in the same way as cancelRunning.
    if (state.cancelSprint) {
        sprintActive = false;
        cancelSprint = true;
    }
}

// Turns raw axes into inputX and inputY and then into the smoothed pair push uses. canRun still
// comes from the previous step, because updateRunning follows this.
void FPSRigidBodyWalker::readInputs(const PlayerControls& in, float dt) {
    const float d = in.deadzone;
    checkDirection = transform().rotation() * Vector3{in.moveX, 0.0f, in.moveY} * limitStrafeSpeed;
    const float r = capsuleCheckRadius;
    // How far ahead a wall is looked for: a quarter of the check radius when prone, otherwise 0.5
    // at the reference height plus 0.2 for each unit of extra height.
    capsuleCastDist = prone ? 0.25f * r : 0.2f * playerHeightMod + 0.5f;
    wallAhead_ = false;
    // With no input there is no direction to normalize, and no cast is needed.
    if (checkDirection.sqrLength() > 1e-6f) {
        const Vector3 c = bodyCentre();
        ++probes_;
        const auto hit = engine().physics().capsuleCast(c - Vector3::up() * 0.1f, c + Vector3::up() * 0.1f,
                                                        0.45f * r, checkDirection.normalized(),
                                                        capsuleCastDist, clipMask, QueryTriggers::Ignore);
        // Objects with a Rigidbody do not count as walls, so the player can still walk into them
        // and push them.
        wallAhead_ = hit && hit->rigidbody == nullptr;
    }
    const float look = look_ ? look_->lookInputY() : 0.0f;
    const bool lookBlocksProne = prone && look > 25.0f;
    const float rate = swimming ? 3.0f : InputLerpSpeed;
    if (wallAhead_ && (grounded || now() - airTime < 0.5f) && !climbing) {
        // Against a wall only backward input passes: 1 becomes 0 while -1 stays -1. The rate of
        // 128 makes the smoothing below finish in one step, as 128 * 0.02 = 2.56 is clamped to 1,
        // so no leftover speed presses into the wall.
        inputY = in.moveY < -d ? in.moveY : 0.0f;
        InputYLerpSpeed = 128.0f;
    } else {
        if (!canRun) {
            inputY = std::fabs(in.moveY) > d ? in.moveY : 0.0f;
        } else if (forwardSprintOnly) {
            // In forward-only sprinting canRun already implies forward input, so full input is
            // used whatever the stick's deflection.
            inputY = 1.0f;
        } else {
            const float target = std::fabs(in.moveY) > d ? std::copysign(1.0f, in.moveY) : 0.0f;
            inputY = lerp(inputY, target, dt * InputYLerpSpeed);
        }
        if (lookBlocksProne) {
            inputY = 0.0f;
        }
        InputYLerpSpeed = rate;
    }
    if (!canRun) {
        inputX = lookBlocksProne ? 0.0f : in.moveX;
    } else {
        // While running, sideways input is all or nothing: 0.3 gives 0 and 0.5 gives 1.
        inputX = std::fabs(in.moveX) <= 0.4f ? 0.0f : std::copysign(1.0f, in.moveX);
    }
    InputXLerpSpeed = rate;
    if (restarting()) {
        inputX = inputY = 0.0f;
    }
    // Closes a share of the gap each step: at the swimming rate of 3 and dt 0.02 that is 6
    // percent, which makes water feel slower to respond.
    inputXSmoothed = lerp(inputXSmoothed, inputX, dt * InputXLerpSpeed);
    inputYSmoothed = lerp(inputYSmoothed, inputY, dt * InputYLerpSpeed);
}

void FPSRigidBodyWalker::updateWeaponLowering() {
    hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) ||
                 (holdingObject && lowerGunForHold);
    // hideState makes the cancel run once per lowering instead of every step while the weapon
    // stays down.
    if (hideWeapon && !hideState) {
        if (WeaponControl* w = weapon()) {
            w->CancelWeaponPull(true);
        }
        hideState = true;
    } else if (!hideWeapon) {
        hideState = false;
    }
}

// Records when and from what height the body left the ground, and settles the fall on the first
// grounded step.
void FPSRigidBodyWalker::trackAir() {
    const float t = now();
    if (!grounded) {
        if (!airTimeState) {
            airTime = t;
            airTimeState = true;
        }
        // The fall's start is taken before its height is measured, so a short hop after a long fall
        // never reads the old start.
        if (!falling) {
            falling = true;
            fallStartLevel = bodyHeight();
        }
        // Measured from where the ground was left, not from the top of the arc, so it is negative
        // while rising and close to zero when a jump ends at its starting height.
        fallingDistance = fallStartLevel - bodyHeight();
        return;
    }
    airTimeState = false;
    if (!crouched) {
        stepUp();
    } else {
        // Backdating by 0.4 s puts the last step outside the 0.3 s windows used here and in
        // probeGround, so crouching ends their effect at once.
        lastStepTime = t - 0.4f;
    }
    if (CameraControl* cam = camera_.get()) {
        // For 0.3 s after a step up the camera follows with 0.12 smoothing, which softens the
        // sudden lift.
        cam->followWithSmoothing(lastStepTime + 0.3f > t ? 0.12f : cameraSmoothSpeedAmt);
    }
    if (falling) {
        landFromFall();
    }
}

// Lifts the body over a ledge found by three rays: a low one must hit a near-vertical face, one at
// maxStepHeight must pass freely, and one cast down beyond the ledge measures its top.
void FPSRigidBodyWalker::stepUp() {
    const float t = now();
    const float r = capsuleRadius();
    stepDist = 1.6f * r;
    if (checkDirection.sqrLength() < 1e-6f || lastStepTime + stepDelay >= t) {
        return;
    }
    const Vector3 dir = checkDirection.normalized();
    const Vector3 feet{bodyCentre().x, transform().position().y, bodyCentre().z};
    const auto low = ray(feet + Vector3::up() * (0.7f * r), dir, stepDist, true);
    if (!low || low->rigidbody != nullptr || angleToUp(low->normal) <= 85.0f) {
        return;
    }
    const Vector3 high = feet + Vector3::up() * maxStepHeight;
    if (ray(high, dir, stepDist, true)) {
        return;
    }
    const auto down = ray(high + dir * stepDist, -Vector3::up(), maxStepHeight, true);
    if (!down) {
        return;
    }
    // With maxStepHeight 0.6 and a downward distance of 0.2 the ledge is 0.4 high. At radius 0.4
    // that exceeds 0.36, so the body is raised by 0.2, half the ledge. Lower ledges get no lift.
    const float height = maxStepHeight - down->distance;
    if (height > 0.9f * r) {
        transform().setPosition(transform().position() + Vector3::up() * (height * 0.5f));
        lastStepTime = t;
    }
}

void FPSRigidBodyWalker::landFromFall() {
    // Holds the last distance measured in the air; the field is cleared before damage is applied.
    const float distance = fallingDistance;
    fallingDistance = 0.0f;
    landStartTime = now();
    if (distance > 2.0f && !inWater) {
        // landState is shared with updateLandingAndJump, so whichever notices the landing first
        // plays the sound and the other stays quiet.
        if (!landfx.empty() && !landState) {
            playAtCamera(landfx);
            landState = true;
        }
    }
    // The whole distance is passed on, not just the part above the threshold: 7 m with a threshold
    // of 6 and a multiplier of 3 does 21 damage.
    if (distance > fallDamageThreshold && !inWater) {
        CalculateFallingDamage(distance);
    }
    // Cleared last so that the next time the body leaves the ground trackAir takes a new starting
    // height.
    falling = false;
}

// Each call with true restarts the breath clock, so it belongs at the moment of going under and
// not in every step.
void FPSRigidBodyWalker::holdBreath(bool holding) {
    holdingBreath = holding;
    if (holding) {
        diveStartTime = now();
    }
}

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    if (fallDamageMultiplier <= 0.0f) {
        return;
    }
    if (auto* receiver = gameObject().getComponent<PlayerDamageReceiver>()) {
        receiver->ApplyDamage(fallDistance * fallDamageMultiplier, nullptr, false);
    }
    engine().log().info("Fall of " + std::to_string(fallDistance) + " m");
}

// cancelSprint outlasts the run itself: updateRunning lifts it only when zoom is released and no
// run is active.
void FPSRigidBodyWalker::cancelRunning() {
    sprintActive = false;
    cancelSprint = true;
}

// Works in two stages: the key and the cancelling actions decide sprintActive, then stance, ground
// and input decide canRun, which is what actually changes the speed.
void FPSRigidBodyWalker::updateRunning(const PlayerControls& in, float dt) {
    const float t = now();
    const float scale = engine().time().timeScale();
    const bool forward = in.moveY > in.deadzone;
    const bool anyMove = std::fabs(in.moveY) > in.deadzone || std::fabs(in.moveX) > in.deadzone;
    WeaponControl* w = weapon();
    if (allowSprinting && (forwardSprintOnly ? forward : anyMove)) {
        if (in.held(Control::Sprint) && !sprintStartState) {
            sprintStart = t;
            sprintStartState = true;
            // A press flips the state, so a second press can end a toggled run.
            sprintActive = !sprintActive;
        } else if (!in.held(Control::Sprint) && sprintStartState) {
            sprintStartState = false;
            // The limit shrinks with the time scale: at half speed 0.4 becomes 0.2 game seconds,
            // which is the same real time for the finger.
            if (t - sprintStart > sprintDelay * scale) {
                sprintActive = false;
            }
        }
    } else if (!in.held(Control::Sprint)) {
        sprintStartState = false;
        sprintActive = false;
    }
    if (sprintActive) {
        const bool sidewaysOnly = std::fabs(in.moveX) > in.deadzone && !forward;
        const bool melee = w != nullptr && w->isMeleeActive();
        const bool zoomCancels = in.held(Control::Zoom) && (w == nullptr || w->canZoom());
        // Firing, zooming with a weapon that can zoom, an active melee swing, water, ladders and
        // empty stamina all end the run, as do sideways or backward input in forward-only mode.
        if (in.held(Control::Fire) || zoomCancels || (in.held(Control::Fire) && zoomed()) ||
            (forwardSprintOnly && (sidewaysOnly || !forward || in.moveY < 0.0f)) || swimming || climbing ||
            melee || (limitedSprint && staminaForSprintAmt <= 0.0f)) {
            cancelRunning();
        } else if (in.pressed(Control::Reload) && !sprintReload && w != nullptr && w->canReloadNow()) {
            // The run gives way first, so the reload sees no run under way and goes ahead.
            cancelRunning();
            w->CheckForReload();
        }
    }
    // staminaDepleted makes this happen once per exhaustion, and breathFxState holds the sound
    // back until stamina has been refilled.
    if (limitedSprint && staminaForSprintAmt <= 0.0f && !staminaDepleted) {
        staminaDepleted = true;
        if (catchBreathSound && !breathFxState) {
            playerSound(static_cast<int>(PlayerStatus::Sound::CatchBreath));
            breathFxState = true;
        }
    }
    if (cancelSprint && !in.held(Control::Zoom) && !sprintActive) {
        cancelSprint = false;
    }
    const bool wantsRun = forwardSprintOnly ? forward : anyMove;
    if (wantsRun && sprintActive && !crouched && !prone && !cancelSprint && grounded) {
        canRun = true;
        sprintStopState = true;
        if (PlayerStatus* s = status()) {
            // Running and zooming exclude each other, so an active zoom is dropped.
            s->setZoomed(false);
        }
        if (limitedSprint) {
            // Stamina is counted in seconds of running: staminaForSprint 4 lasts four seconds and
            // refills at the same pace.
            staminaForSprintAmt = std::max(0.0f, staminaForSprintAmt - dt);
        }
        speed = easeSpeed(speed, sprintSpeed, 12.0f, dt);
    } else {
        canRun = false;
        if (sprintStopState) {
            sprintStopTime = t;
            sprintStopState = false;
        }
        // With sprintRegenWait, partly used stamina still refills gradually, but a fully drained
        // one stays empty until sprintRegenTime has passed since the run stopped and then returns
        // in one go.
        if (!sprintRegenWait || !staminaDepleted) {
            staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + dt);
        } else if (t - sprintStopTime > sprintRegenTime) {
            staminaForSprintAmt = staminaForSprint;
            staminaDepleted = false;
            breathFxState = false;
        }
        // moveSpeedMult from PlayerStatus slows or quickens walking only; swimming ignores it.
        speed = easeSpeed(speed, swimming ? swimSpeed : walkSpeed * moveSpeedMult, 16.0f, dt);
    }
    easeFactors(dt);
}

// Eases the factors that push multiplies together. Each moves by at most 1 per second, so dropping
// to 0.6 takes 0.4 s.
void FPSRigidBodyWalker::easeFactors(float dt) {
    // midPos comes from the previous step's resizeCapsule, which runs after this.
    const bool low = midPos < standingCamHeight;
    zoomSpeedAmt = moveTowards(zoomSpeedAmt, zoomSpeed ? zoomSpeedPercentage : 1.0f, dt);
    crouchSpeedAmt = moveTowards(crouchSpeedAmt, crouched || low ? crouchSpeedPercentage : 1.0f, dt);
    proneSpeedAmt = moveTowards(proneSpeedAmt, prone && low ? proneSpeedPercentage : 1.0f, dt);
    speedAmtY = moveTowards(speedAmtY, inputY < 0.0f ? backwardSpeedPercentage : 1.0f, dt);
    const bool strafeOnly = std::fabs(inputX) > 0.1f && std::fabs(inputY) <= 0.1f;
    speedAmtX = moveTowards(speedAmtX, strafeOnly ? strafeSpeedPercentage : 1.0f, dt);
}

void FPSRigidBodyWalker::setCapsuleHeight(float height) {
    CapsuleCollider* c = capsule_.get();
    // Skips differences too small to matter, so the collider is not rewritten on every step.
    if (c == nullptr || std::fabs(c->height() - height) < 1e-5f) {
        return;
    }
    // The capsule grows and shrinks from the feet, which stay where they are.
    c->setHeight(height);
    c->setCenter({c->center().x, height * 0.5f, c->center().z});
}

void FPSRigidBodyWalker::resizeCapsule(float dt) {
    if (engine().time().timeSinceSceneLoad() < kSceneWarmUp) {
        return;
    }
    // Equals standing height / 2.24, so taller bodies change height proportionally faster and take
    // about as long: 2.8 gives 1.25.
    const float k = playerHeightMod / 2.24f + 1.0f;
    const bool third = camera_ && camera_->isThirdPerson();
    if (!crouched && !prone && alive()) {
        midPos = standingCamHeight;
        // Grows by 3.6 a second at k = 1, or 8 in third person, and stops at the standing height.
        // At dt 0.02 that is 0.072 a step.
        setCapsuleHeight(
            std::min(standingCapsuleheight, capsuleHeight() + k * (third ? 2.0f : 0.9f) * dt * 4.0f));
    } else if (crouched && alive()) {
        midPos = crouchingCamHeight;
        setCapsuleHeight(std::max(crouchingCapsuleHeight, capsuleHeight() - k * dt * 4.0f));
    } else {
        // Covers prone and also a dead player in any stance. The height is set at once, without
        // easing: a crouching height of 1.15 gives 1.0.
        midPos = proneCamHeight;
        setCapsuleHeight(crouchingCapsuleHeight / 1.15f);
    }
}

void FPSRigidBodyWalker::updateLean(const PlayerControls& in, float dt) {
    CapsuleCollider* lean = leanCol.get();
    if (!allowLeaning || leanDistance <= 0.0f) {
        leanAmt = 0.0f;
        if (lean != nullptr) {
            lean->setEnabled(false);
        }
    } else {
        leanAmt = 0.0f;
        // Holding both lean keys cancels out to no lean.
        const bool one = in.held(Control::LeanLeft) != in.held(Control::LeanRight);
        if (engine().time().timeSinceSceneLoad() >= kSceneWarmUp && alive() && !canRun && !prone &&
            grounded && one) {
            const float side = in.held(Control::LeanRight) ? 1.0f : -1.0f;
            const Vector3 from = bodyCentre() + (crouched ? Vector3{} : Vector3::up() * capsuleCheckRadius);
            ++probes_;
            // A sphere is swept sideways by half the capsule's height; if it hits something,
            // leanAmt stays 0 and the body straightens.
            const bool blocked = engine()
                                     .physics()
                                     .sphereCast(from, 0.8f * capsuleCheckRadius, transform().right() * side,
                                                 capsuleHeight() * 0.5f, clipMask)
                                     .has_value();
            if (!blocked) {
                leanAmt = side * leanDistance * (crouched ? crouchLeanAmt : standLeanAmt);
            }
        }
        if (lean != nullptr) {
            lean->setEnabled(std::fabs(leanAmt) > 0.1f);
            lean->setHeight(crouched ? 0.75f : 1.5f);
        }
    }
    // leanVel carries the easing velocity between steps, so nothing else should reset it during a
    // lean.
    leanPos = smoothDamp(leanPos, leanAmt, leanVel, 0.1f, dt);
}

// Sets vertical speed from the look angle while moving forward. Without forward input the vertical
// speed is zeroed, so the body does not drift.
void FPSRigidBodyWalker::swimClimbVertical(const PlayerControls& in) {
    Rigidbody* b = body_.get();
    const float look = look_ ? look_->lookInputY() : 0.0f;
    if (in.moveY <= 0.1f) {
        Vector3 v = b->velocity();
        v.y = 0.0f;
        b->setVelocity(v);
        return;
    }
    if (climbing) {
        // With climbSpeed 4, a look of 48 gives 1.2 and -48 gives -0.8; the added 0.2 makes a
        // level look climb slowly.
        verticalSpeedAmt = std::clamp(climbSpeed * 0.25f * (look / 48.0f) + 0.2f, -climbSpeed, climbSpeed);
    } else if (!belowWater) {
        // At the surface only a look below -55 dives, so swimming ahead with a slightly lowered
        // view stays level. At -60 with swimSpeed 4 the result is 1 - 1.25 * 4 = -4.
        verticalSpeedAmt = look >= -55.0f ? 0.0f : 1.0f - std::fabs(look / 48.0f) * swimSpeed;
    } else {
        const bool floorBelow =
            look <= -15.0f && ray(bodyCentre(), -Vector3::up(), capsuleHeight() * 0.6f, false);
        // Looking down with the floor close below gives 0 instead of pressing into it. Otherwise a
        // look of 24 at swimSpeed 4 gives 3, and -48 gives -3.
        verticalSpeedAmt = floorBelow ? 0.0f : swimSpeed * look / 48.0f + 1.0f;
    }
    if (swimming) {
        verticalSpeedAmt = std::clamp(verticalSpeedAmt, -swimSpeed, swimSpeed);
    }
    Vector3 v = b->velocity();
    v.y = verticalSpeedAmt;
    b->setVelocity(v);
}

// An invulnerable player skips all of this, which leaves the drowning flag as it was.
void FPSRigidBodyWalker::updateDrowning() {
    const PlayerStatus* s = status();
    if (s != nullptr && s->isInvulnerable()) {
        return;
    }
    const float t = now();
    if (holdingBreath) {
        // Drowning is flagged at two thirds of the breath: with 15 s that is after 10 s, while
        // damage starts after 15 s and repeats every 1.75 s.
        if (t - diveStartTime > holdBreathDuration / 1.5f) {
            drowning = true;
        }
        if (t - diveStartTime > holdBreathDuration && drownStartTime < t) {
            if (auto* receiver = gameObject().getComponent<PlayerDamageReceiver>()) {
                receiver->ApplyDamage(drownDamage, nullptr, false);
            }
            drownStartTime = t + 1.75f;
        }
    } else if (drowning) {
        // The gasp plays only if the flag was reached, so a short dive ends silently.
        playerSound(static_cast<int>(PlayerStatus::Sound::Gasp));
        drowning = false;
    }
}

// Sweeps a slim capsule down from the body's centre. With standing height 2 and radius 0.5 it
// starts with its bottom 0.595 above the feet and travels 1.08, so ground is found up to about
// 0.49 below them.
void FPSRigidBodyWalker::probeGround() {
    const Vector3 c = bodyCentre();
    const float r = capsuleRadius();
    ++probes_;
    const auto hit =
        engine().physics().capsuleCast(c, c + Vector3::up() * (0.8f * r), 0.9f * capsuleCheckRadius,
                                       -Vector3::up(), 1.2f * capsuleCastHeight, clipMask);
    groundHitThisStep_ = hit.has_value();
    // Ladders and water count as ground, so no fall distance builds up there.
    if (hit || climbing || swimming) {
        grounded = true;
    } else if (lastStepTime + 0.3f < now()) {
        // Ground is kept for 0.3 s after a step up, because the lift may briefly leave the probe
        // without a hit.
        grounded = false;
    }
    if (!hit) {
        return;
    }
    groundTag_ = hit->gameObject().tag();
    if (Footsteps* steps = footsteps_.get()) {
        if (!inWater && !swimming) {
            landfx = steps->landingClip(climbing ? std::string() : groundTag_, landfx);
        }
    }
}

// Marks a slope as too steep only when the ground a little ahead is at least as high, so walking
// down it remains possible. moveDirection is from the last push, and the facing is used when there
// is none.
void FPSRigidBodyWalker::probeSlope() {
    const Vector3 c = bodyCentre();
    const auto hit = ray(c, -Vector3::up(), rayCastHeight, false);
    if (!hit || inWater || angleToUp(hit->normal) <= static_cast<float>(slopeLimit)) {
        rayTooSteep = false;
    } else {
        const Vector3 flat{moveDirection.x, 0.0f, moveDirection.z};
        const Vector3 ahead =
            c + (flat.sqrLength() > 1e-6f ? flat.normalized() : transform().forward()) * capsuleCheckRadius;
        const auto next = ray(ahead, -Vector3::up(), rayCastHeight, false);
        rayTooSteep = next && next->point.y >= hit->point.y;
    }
    if (hit) {
        if (Footsteps* steps = footsteps_.get()) {
            steps->standOn(hit->gameObject().tag());
        }
    }
}

void FPSRigidBodyWalker::push(const PlayerControls& in) {
    Rigidbody* b = body_.get();
    const float t = now();
    // The 0.45 s after leaving the ground still allows steering; after that the body keeps its own
    // momentum.
    const bool supported = grounded || climbing || swimming || t - airTime < 0.45f;
    if (!alive() || restarting()) {
        if (SmoothMouseLook* look = look_.get()) {
            // A dead or restarting player also loses the mouse look.
            look->setEnabled(false);
        }
        return;
    }
    if (!supported) {
        return;
    }
    // The wanted horizontal velocity. It is set before the slope check below so that probeSlope
    // sees the new direction in the next step and can release the body when the player turns
    // downhill.
    moveDirection =
        transform().rotation() * Vector3{inputXSmoothed, 0.0f, inputYSmoothed} *
        (limitStrafeSpeed * speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt);
    // Both signs are needed, a steep contact and a steep ray, so brushing a wall on level ground
    // does not stop the player.
    if (capsuleTooSteep && rayTooSteep && !climbing && !swimming) {
        return;
    }
    const Vector3 v = b->velocity();
    const float m = static_cast<float>(maxVelocityChange);
    // Adds only the missing velocity: wanting 6 while moving at 1 with a limit of 5 adds 5 in one
    // step. The vertical part stays 0 so that jumps and falls are left alone.
    velocityChange = {std::clamp(moveDirection.x - v.x, -m, m), 0.0f,
                      std::clamp(moveDirection.z - v.z, -m, m)};
    if (climbing) {
        if (in.moveY > 0.1f) {
            // On a ladder forward input takes precedence, then jump climbs and crouch descends at
            // three quarters of climbSpeed.
            velocityChange.y = verticalSpeedAmt;
        } else if (in.held(Control::Jump)) {
            velocityChange.y = 0.75f * climbSpeed;
            inputY = 1.0f;
        } else if (in.held(Control::Crouch)) {
            velocityChange.y = -0.75f * climbSpeed;
            inputY = -1.0f;
        }
    }
    b->addForce(velocityChange, ForceMode::VelocityChange);
}

void FPSRigidBodyWalker::applyGravity(const PlayerControls& in, float dt) {
    Rigidbody* b = body_.get();
    const Vector3 g = engine().physics().gravity();
    const float t = now();
    b->setUseGravity(!swimming && !climbing);
    if (!climbing && !swimming) {
        if (!grounded || (!crouched && !prone)) {
            // Comes on top of the body's own gravity, so a standing or airborne player is pulled
            // twice as hard, while one crouched or prone on the ground gets it once.
            b->addForce(g * b->mass(), ForceMode::Force);
        }
        return;
    }
    if (!swimming) {
        return;
    }
    // For the first 0.2 s of swimming the vertical speed is left unchanged. After that it moves
    // toward its target by 4 per second, so rising from 0 to 3 takes 0.75 s; without a key the
    // body sinks slowly under water.
    if (t - swimStartTime > 0.2f) {
        float target = belowWater ? -0.2f : 0.0f;
        if (in.held(Control::Jump) && canWaterJump) {
            target = 3.0f;
            if (holdingBreath) {
                canWaterJump = false;
            }
        } else if (in.held(Control::Crouch)) {
            target = -3.0f;
        }
        swimmingVerticalSpeed = moveTowards(swimmingVerticalSpeed, target, 4.0f * dt);
    }
    if (!in.held(Control::Jump)) {
        canWaterJump = true;
    }
    Vector3 v = b->velocity();
    // Replaces the vertical velocity instead of adding a force, so nothing accumulates while
    // gravity is off.
    v.y = swimmingVerticalSpeed;
    b->setVelocity(v);
}

void FPSRigidBodyWalker::onCollisionStay(const Collision& collision) {
    const float bottom = transform().position().y;
    for (const ContactPoint& contact : collision.contacts) {
        // Only contacts near the feet matter; walls touched higher up say nothing about the slope.
        if (contact.point.y >= bottom + capsuleCheckRadius) {
            continue;
        }
        lowpos = std::min(lowpos, contact.point.y);
        if (inWater) {
            continue;
        }
        // A steep surface touching the low part of the capsule holds it back until the body leaves it.
        if (angleToUp(contact.normal) > static_cast<float>(slopeLimit)) {
            capsuleTooSteep = true;
        }
    }
}

// Leaving one collider clears the flag even if another steep one is still touched; the next
// onCollisionStay sets it again in that case.
void FPSRigidBodyWalker::onCollisionExit(const Collision&) {
    capsuleTooSteep = false;
    lowpos = bodyHeight();
}

void FPSRigidBodyWalker::playAtCamera(const std::string& clip) {
    if (Footsteps* steps = footsteps_.get(); steps != nullptr && soundOn()) {
        steps->playClip(clip, 1.0f);
    }
}

// The number must be a PlayerStatus::Sound value, since it is cast back without a check.
void FPSRigidBodyWalker::playerSound(int which) {
    if (PlayerStatus* s = status(); s != nullptr && soundOn()) {
        s->playSound(static_cast<PlayerStatus::Sound>(which));
    }
}

}  // namespace fl
