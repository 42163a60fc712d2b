/*
 * Turns the look input into yaw and pitch and rotates the camera rig to match. Each update first
 * settles whether the mouse is held, then adds input and recoil to the angles and, outside third
 * person, eases the transform towards the base heading combined with them. The angles are what
 * counts; the transform only follows. A spawn replaces the base heading and starts a short time in
 * which the view jumps instead of gliding.
 */
#include "player/SmoothMouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Gui.h"
#include "platform/world/GameObject.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"

namespace fl {

namespace {

// The signed change from one angle to another, in −180…180.
float deltaAngle(float from, float to) {
    // From 350 to 10 the difference is −340, which becomes 20, the short way round.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

Quaternion withoutRoll(const Quaternion& q) {
    Vector3 e = q.toEuler();
    e.z = 0.0f;
    return Quaternion::fromEuler(e);
}

}  // namespace

void SmoothMouseLook::describe(TypeBuilder<SmoothMouseLook>& t) {
    using L = SmoothMouseLook;
    t.field("sensitivity", &L::sensitivity)
        .field("minimumX", &L::minimumX)
        .field("maximumX", &L::maximumX)
        .field("minimumY", &L::minimumY)
        .field("maximumY", &L::maximumY)
        .field("smoothSpeed", &L::smoothSpeed)
        .field("originalRotation", &L::originalRotation)
        .field("invertVerticalLook", &L::invertVerticalLook)
        .field("inputControl", &L::inputControl)
        .method("SetTouchSmoothing", &L::SetTouchSmoothing);
}

void SmoothMouseLook::SetTouchSmoothing(float Sensitivity) {
    if (!std::isfinite(Sensitivity)) {
        return;
    }
    sensitivity = 3.0f * Sensitivity;
    sensitivityAmt = sensitivity;
}

void SmoothMouseLook::setOriginalRotation(const Quaternion& rotation) {
    originalRotation = rotation;
    playerMovedTime = static_cast<float>(engine().time().gameTime());
}

void SmoothMouseLook::onStarted() {
    // The sensitivity chosen in the settings holds from the mission's first frame.
    if (const PreferenceStore& store = engine().store(); store.hasKey(kSensitivityKey)) {
        SetTouchSmoothing(store.getFloat(kSensitivityKey, 0.6f));
    }
    // Needed when no setting is saved: the speed in use then comes from the described field.
    sensitivityAmt = sensitivity;
    playerMovedTime = static_cast<float>(engine().time().gameTime());
}

InputControl* SmoothMouseLook::controls() {
    if (InputControl* c = inputControl.get()) {
        return c;
    }
    if (const CameraControl* camera = CameraControl::main()) {
        if (GameObject* player = camera->playerObject()) {
            inputControl = Handle<InputControl>(player->getComponent<InputControl>());
        }
    }
    return inputControl.get();
}

bool SmoothMouseLook::holdCursor() {
    const Time& time = engine().time();
    InputSystem& input = engine().input();
    // The input layer lets go of the mouse for Escape and for panels over the game.
    input.setCursorLocked(time.timeScale() > 0.0f && time.smoothDeltaTime() > 0.0f);
    // Read back rather than assumed, since the input layer may not grant the lock.
    const bool locked = input.cursorLocked();
    engine().gui().setCursorVisible(!locked);
    return locked;
}

void SmoothMouseLook::update() {
    const bool heldBefore = heldBefore_;
    const bool locked = holdCursor();
    heldBefore_ = locked;
    const Time& time = engine().time();
    // Placed after holdCursor, so a pause still frees the mouse, and before applyRotation, which
    // divides by the time scale.
    if (time.timeScale() <= 0.0f || time.smoothDeltaTime() <= 0.0f) {
        return;
    }
    const InputControl* c = controls();
    // A freed cursor moves over the window without turning the view, up to the frame it is held again.
    const bool looking = c != nullptr && locked && heldBefore;
    turn(looking ? c->controls().lookX : 0.0f, looking ? c->controls().lookY : 0.0f);
    if (!thirdPerson) {
        applyRotation();
    }
}

void SmoothMouseLook::turn(float lookX, float lookY) {
    const float scale = engine().time().timeScale();
    const float lastX = rotationX;
    if (!dzAiming) {
        rotationX += lookX * sensitivityAmt * scale;
        rotationY += (invertVerticalLook ? -lookY : lookY) * sensitivityAmt * scale;
    }
    // Recoil that would carry the view past a limit becomes part of the view itself.
    if (maximumY - rotationY < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - rotationX < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = std::clamp(std::fmod(rotationX, 360.0f), minimumX, maximumX);
    // The limits shift by the recoil so that pitch plus recoil, not pitch alone, stays in range.
    rotationY = std::clamp(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = Quaternion::angleAxis(rotationX + recoilX, Vector3::up());
    yQuaternion = Quaternion::angleAxis(rotationY + recoilY, -Vector3::right());
    // deltaAngle undoes the wrap made by fmod: from 355, a turn of 10 ends at 5 and is still
    // reported as 10.
    horizontalDelta = deltaAngle(lastX, rotationX);
}

void SmoothMouseLook::applyRotation() {
    const Time& time = engine().time();
    const Quaternion target = originalRotation * xQuaternion * yQuaternion;
    const bool snap = time.gameTime() < playerMovedTime + kSnapSeconds;
    Quaternion next = target;
    if (!snap) {
        // With a smoothSpeed of 0.35 at time scale 1, a 1/60 s frame covers 0.35 of the remaining
        // turn and a 1/30 s frame 0.7; the cap at 1 prevents overshooting.
        const float t =
            std::clamp(smoothSpeed * time.smoothDeltaTime() * 60.0f / time.timeScale(), 0.0f, 1.0f);
        next = Quaternion::slerp(transform().rotation(), target, t);
    }
    // Easing between two level views can tilt the one in between, so the roll is taken out each
    // time.
    transform().setRotation(withoutRoll(next));
}

}  // namespace fl
