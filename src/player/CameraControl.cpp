/*
 * Each frame this casts a ray from the camera to classify what the player aims at, updating the
 * fire buttons, crosshair and auto fire, and then places the view behind the player's eyes or
 * behind the body. Work is split between the camera and its parent, the rig: the rig takes the
 * position and, in third person, the rotation, while the camera itself carries just the
 * first-person roll. The frame update sets thirdPersonActive and rotating, and the late update
 * reads them when it picks a placement. Landing dip, eye height and smoothing velocities persist
 * between frames, so both placements depend on state left by earlier ones.
 */
#include "player/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "core/AimTarget.h"
#include "core/MissionEvents.h"
#include "core/ServiceSlot.h"
#include "core/WeaponControl.h"
#include "platform/Engine.h"
#include "platform/math/SmoothDamp.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "player/FPSRigidBodyWalker.h"
#include "player/Footsteps.h"
#include "player/InputControl.h"
#include "player/PlayerStatus.h"
#include "player/SmoothMouseLook.h"

namespace fl {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

// Of the members bound here, zoomDistance is the one this code also changes during play, through
// the mouse wheel.
void CameraControl::describe(TypeBuilder<CameraControl>& t) {
    using C = CameraControl;
    t.field("playerObj", &C::playerObj)
        .field("weaponObj", &C::weaponObj)
        .field("camSmoothSpeed", &C::camSmoothSpeed)
        .field("rollReturnSpeed", &C::rollReturnSpeed)
        .field("landTime", &C::landTime)
        .field("landAmt", &C::landAmt)
        .field("allowThirdPerson", &C::allowThirdPerson)
        .field("allowFirstPerson", &C::allowFirstPerson)
        .field("minZoom", &C::minZoom)
        .field("maxZoom", &C::maxZoom)
        .field("verticalMin", &C::verticalMin)
        .field("verticalMax", &C::verticalMax)
        .field("zoomDistance", &C::zoomDistance)
        .field("sphereSizeTpCol", &C::sphereSizeTpCol)
        .field("rayTestPadding", &C::rayTestPadding)
        .field("bobAmount", &C::bobAmount)
        .field("walkStrafeRoll", &C::walkStrafeRoll)
        .field("sprintStrafeRoll", &C::sprintStrafeRoll);
}

// Looked up afresh on each call, and null when there is no engine, no tagged object or no
// CameraControl on it.
CameraControl* CameraControl::main() {
    Engine* engine = Engine::current();
    GameObject* camera = engine ? engine->world().findWithTag("MainCamera") : nullptr;
    return camera ? camera->getComponent<CameraControl>() : nullptr;
}

// Null once the player object is destroyed, because the handle then reads as none. GameObject
// remembers component lookups by type, so asking every frame is cheap.
FPSRigidBodyWalker* CameraControl::walker() const {
    GameObject* p = playerObj.get();
    return p ? p->getComponent<FPSRigidBodyWalker>() : nullptr;
}

InputControl* CameraControl::input() const {
    GameObject* p = playerObj.get();
    return p ? p->getComponent<InputControl>() : nullptr;
}

PlayerStatus* CameraControl::status() const {
    GameObject* p = playerObj.get();
    return p ? p->getComponent<PlayerStatus>() : nullptr;
}

Transform* CameraControl::rig() const {
    return transform().parent();
}

SmoothMouseLook* CameraControl::look() const {
    const Transform* r = rig();
    return r ? r->gameObject().getComponent<SmoothMouseLook>() : nullptr;
}

// A camera with another tag leaves the player slot alone.
void CameraControl::onCreated() {
    if (gameObject().compareTag("MainCamera")) {
        ServiceSlot<PlayerSlot>::provide(*this, *this);
    }
}

void CameraControl::onDestroyed() {
    ServiceSlot<PlayerSlot>::withdraw(*this);
}

// movingTime opens the 0.75 second window in which placeFirstPerson snaps to the body instead of
// easing.
void CameraControl::onStarted() {
    movingTime = static_cast<float>(engine().time().gameTime());
    returnSpeedAmt = rollReturnSpeed;
}

void CameraControl::update() {
    aim();
    if (const InputControl* in = input()) {
        switchView(in->controls());
    }
}

void CameraControl::aim() {
    // The player's own colliders are left out: in the third person the ray starts behind the player.
    std::uint32_t mask = kDefaultRaycastLayers;
    if (const GameObject* p = playerObj.get()) {
        mask &= ~layerBit(p->layer());
    }
    const auto hit =
        engine().physics().raycast(transform().position(), transform().forward(), kAimRange, mask);
    // With nothing in range just lastAim changes; the crosshair, reticle and fire buttons keep the
    // state of the last hit.
    if (!hit) {
        lastAim = Aim::Nothing;
        return;
    }
    PlayerStatus* s = status();
    if (!hit->gameObject().compareTag("Flesh")) {
        lastAim = Aim::Scenery;
        MissionEvents::get().fireButtonsShown(true);
        if (s != nullptr) {
            s->setCrosshairFlag(true);
            s->showEnemyReticle(false);
        }
        return;
    }
    onCharacter(*hit, s);
}

void CameraControl::onCharacter(const RaycastHit& hit, PlayerStatus* s) {
    if (s != nullptr) {
        s->setCrosshairFlag(false);
    }
    // The search climbs from the object that was hit, so a collider on a child finds the target on
    // its parent. A hit tagged Flesh with no AimTarget above it counts as an enemy.
    const AimTarget* target = hit.gameObject().getComponentInParent<AimTarget>();
    MissionEvents& mission = MissionEvents::get();
    if (target != nullptr && target->isFriendOfPlayer()) {
        lastAim = Aim::Friend;
        mission.fireButtonsShown(false);
        return;
    }
    lastAim = Aim::Enemy;
    // Sweeping straight from a friend onto an enemy must bring the fire buttons back.
    mission.fireButtonsShown(true);
    if (s == nullptr) {
        return;
    }
    s->showEnemyReticle(true);
    // Fire is called on every frame the ray rests on an enemy, not once per target.
    if (s->autoFireOn()) {
        if (WeaponControl* w = s->currentWeapon()) {
            w->Fire();
        }
    }
}

void CameraControl::switchView(const PlayerControls& in) {
    const float t = static_cast<float>(engine().time().gameTime());
    SmoothMouseLook* l = look();
    if (!allowThirdPerson) {
        return;
    }
    if (!thirdPersonActive) {
        if (in.pressed(Control::ToggleCamera)) {
            thirdPersonActive = true;
            // Clearing the time keeps the release of this same press from counting as a quick
            // release and switching straight back.
            toggleDownTime_ = -1.0f;
        }
    } else {
        if (in.pressed(Control::ToggleCamera)) {
            toggleDownTime_ = t;
        }
        // A tap returns to first person, while a hold turns on rotating after 0.2 seconds. The tap
        // limit is 30 frames' worth of time: 0.5 seconds at 60 frames a second, 1 second at 30.
        // This must be worked out before the release clears toggleDownTime_ below.
        const bool quickRelease = !in.held(Control::ToggleCamera) && toggleDownTime_ >= 0.0f &&
                                  t - toggleDownTime_ <= 30.0f * engine().time().deltaTime();
        rotating = in.held(Control::ToggleCamera) && toggleDownTime_ >= 0.0f && t - toggleDownTime_ > 0.2f;
        if (quickRelease && allowFirstPerson) {
            thirdPersonActive = false;
        }
        if (!in.held(Control::ToggleCamera)) {
            toggleDownTime_ = -1.0f;
        }
    }
    if (l != nullptr) {
        l->followThirdPerson(thirdPersonActive);
    }
}

void CameraControl::lateUpdate() {
    const Time& time = engine().time();
    const float dt = time.deltaTime();
    FPSRigidBodyWalker* w = walker();
    if (w == nullptr || rig() == nullptr || time.timeScale() <= 0.0f || dt <= 0.0f) {
        return;
    }
    // For the first second after a scene load the roll levels much faster: at 60 frames a second,
    // 32 removes about half of what remains each frame.
    if (time.timeSinceSceneLoad() < 1.0) {
        returnSpeedAmt = 32.0f;
    } else {
        returnSpeedAmt = rollReturnSpeed;
    }
    // A new landing restarts the dip even if one is still running. A landValue of -1 means no dip
    // is in progress.
    if (w->landedAt() != lastLandStart_) {
        lastLandStart_ = w->landedAt();
        landValue = 0.0f;
    } else if (landValue >= 0.0f) {
        landValue += dt;
        if (landValue > landTime) {
            landValue = -1.0f;
        }
    }
    const InputControl* in = input();
    if (thirdPersonActive && in != nullptr) {
        placeThirdPerson(*w, in->controls(), dt);
    } else {
        placeFirstPerson(*w, dt);
    }
}

void CameraControl::placeFirstPerson(FPSRigidBodyWalker& w, float dt) {
    Transform& r = *rig();
    const float t = static_cast<float>(engine().time().gameTime());
    const Transform& body = w.transform();
    const Vector3 target = w.bodyCentre() + body.right() * w.leanOffset();
    if (t < movingTime + 0.75f || !placed_) {
        lerpSpeedAmt = 0.0f;
    } else {
        const float goal = w.onMovingPlatform() ? 0.01f : camSmoothSpeed;
        // The smoothing amount moves towards its goal by at most dt a frame, so easing fades in
        // after the snap window. From 0 to a goal of 0.1 takes 0.1 seconds.
        lerpSpeedAmt += std::clamp(goal - lerpSpeedAmt, -dt, dt);
    }
    if (placed_ && lerpSpeedAmt > 0.0f) {
        eased_ = smoothDamp(eased_, target, rigVelocity_, lerpSpeedAmt, dt);
    } else {
        eased_ = target;
        // Dropping the velocity lets later easing start from rest.
        rigVelocity_ = {};
    }
    dampOrg = placed_ ? smoothDamp(dampOrg, w.eyeHeight(), dampVelocity, w.eyeDamping(), dt) : w.eyeHeight();
    placed_ = true;
    Vector3 bobOffset;
    bob(w, dt, bobOffset);
    // Half a sine wave: no dip at the start and end of landTime, deepest halfway. With landAmt 1
    // the view drops by 0.1 at that point.
    const float dip = landValue >= 0.0f ? -0.1f * landAmt * std::sin(kPi * landValue / landTime) : 0.0f;
    r.setPosition(eased_ + body.right() * bobOffset.x + Vector3::up() * (dampOrg + bobOffset.y + dip));
    transform().setLocalPosition({});
    // The roll of leaning and strafing, eased back to level.
    Vector3 e = transform().localEulerAngles();
    // Angles above 180 become negative, so 350 is treated as -10 and eases to level the short way
    // round.
    if (e.z > 180.0f) {
        e.z -= 360.0f;
    }
    const float roll = w.isRunning() ? sprintStrafeRoll : walkStrafeRoll;
    e.z += (0.0f - e.z) * std::min(1.0f, dt * returnSpeedAmt);
    // Together with the easing above, this settles at -(3 * lean + strafe * roll) degrees. Full
    // strafe of 1 with a roll of 2 and no lean holds the view at -2.
    e.z -= (3.0f * w.leanAmount() + w.strafeInput() * roll) * dt * returnSpeedAmt;
    transform().setLocalRotation(Quaternion::fromEuler({0.0f, 0.0f, e.z}));
}

// Leaves `out` untouched when the player is airborne or still, so the caller must pass in a zero
// vector.
void CameraControl::bob(const FPSRigidBodyWalker& w, float dt, Vector3& out) {
    if (!w.isGrounded() || !w.isMoving()) {
        bobPhase_ = 0.0f;
        return;
    }
    // One step at each low point of the bob: two a cycle.
    const float before = bobPhase_;
    const float stepsPerSecond = w.isRunning() ? 2.8f : 1.9f;
    // The phase grows by pi for each step, so crossing a multiple of pi, such as 3.10 to 3.20,
    // plays one footstep. The sideways sway needs two steps to complete its cycle, the vertical
    // bob one.
    bobPhase_ += dt * stepsPerSecond * kPi;
    if (std::floor(before / kPi) != std::floor(bobPhase_ / kPi)) {
        if (const Transform* r = rig()) {
            if (Footsteps* steps = r->gameObject().getComponent<Footsteps>()) {
                steps->FootstepSfx();
            }
        }
    }
    const float amount = bobAmount * (w.isRunning() ? 1.6f : 1.0f);
    out = {0.5f * amount * std::sin(bobPhase_), -amount * std::fabs(std::sin(bobPhase_)), 0.0f};
}

void CameraControl::placeThirdPerson(FPSRigidBodyWalker& w, const PlayerControls& in, float dt) {
    Transform& r = *rig();
    SmoothMouseLook* l = look();
    float pitch = 0.0f;
    float yaw = 0.0f;
    if (l != nullptr) {
        l->clampPitch(verticalMin, verticalMax);
        pitch = l->pitch();
        yaw = l->yaw();
    }
    const bool zoomedGun = status() != nullptr && status()->isZoomed();
    // The wheel changes the distance just while the toggle is held. Aiming a zoomed gun pulls in
    // to minZoom without touching zoomDistance, so the chosen distance comes back afterwards.
    if (rotating) {
        zoomDistance = std::clamp(zoomDistance - 5.0f * in.mouseWheel, minZoom, maxZoom);
    }
    const float goal = zoomedGun ? minZoom : zoomDistance;
    targetDistance += (goal - targetDistance) * std::min(1.0f, 9.0f * engine().time().smoothDeltaTime());
    // Pitch is applied first and yaw second, about the up axis, which keeps the horizon level
    // relative to the base rotation.
    const Quaternion view = (l ? l->baseRotation() : Quaternion::identity()) *
                            Quaternion::angleAxis(yaw, Vector3::up()) *
                            Quaternion::angleAxis(pitch, -Vector3::right());
    const Vector3 head = w.bodyCentre() + Vector3::up() * w.eyeHeight();
    const Vector3 back = view * -Vector3::forward();
    // The adjustment is zero or relative to zoomDistance. With both distances at 4, an obstacle at
    // 2.5 and padding of 0.2, it is -1.3 and the limit becomes 2.7.
    const float limit = targetDistance + AdjustLineOfSight(head, back);
    currentDistance = smoothDamp(currentDistance, limit, smoothedDistance, 0.15f, dt);
    // Smoothing alone would lag behind a sudden obstacle, so the camera may sit at most 0.5 beyond
    // the limit: 3.2 in the case above.
    currentDistance = std::min(currentDistance, limit + 0.5f);
    r.setRotation(view);
    r.setPosition(head + view * Vector3{offset.x, offset.y, 0.0f} + back * currentDistance);
    transform().setLocalPosition({});
    transform().setLocalRotation(Quaternion::identity());
    // Keeps the eye height current, so a return to first person doesn't ease up or down from an
    // old value.
    dampOrg = w.eyeHeight();
}

// Sweeps a sphere from the head along `direction` and returns how much to add to the camera
// distance, or 0 when the way is clear.
float CameraControl::AdjustLineOfSight(const Vector3& target, const Vector3& direction) {
    if (zoomDistance <= 0.0f) {
        return 0.0f;
    }
    const auto hits = engine().physics().sphereCastAll(target, sphereSizeTpCol, direction.normalized(),
                                                       zoomDistance, clipMask);
    for (const RaycastHit& hit : hits) {
        const GameObject& o = hit.gameObject();
        if (o.compareTag("Usable") || o.compareTag("NoHitMark")) {
            continue;
        }
        // The first hit not skipped decides the result, so this relies on hits arriving nearest
        // first.
        return hit.distance - zoomDistance + rayTestPadding;
    }
    return 0.0f;
}

}  // namespace fl
