#pragma once

#include "core/PlayerLook.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class InputControl;

// The player's look, on the camera rig: the look axes become yaw and pitch within limits, with the
// weapons' recoil on top, turned from the base heading the spawn sets and eased by `smoothSpeed`. While
// it turns the view it keeps the mouse locked; the game standing still (pause, outcome panels) or Escape
// frees it, and a left click in the window takes it back.
class SmoothMouseLook : public Component, public PlayerLook {
  public:
    static constexpr const char* kTypeName = "SmoothMouseLook";
    static void describe(TypeBuilder<SmoothMouseLook>& t);

    static constexpr float kSnapSeconds = 0.1f;
    static constexpr const char* kSensitivityKey = "touchsmooths";

    // From the settings' sensitivity: three times the value, taken up at once.
    void SetTouchSmoothing(float Sensitivity);
    // A spawn or respawn: the view snaps to the new heading instead of gliding across the map.
    void setOriginalRotation(const Quaternion& rotation) override;

    void onStarted() override;
    void update() override;

    // The view's angles in degrees from the base rotation: yaw about up, pitch up positive.
    float yaw() const { return rotationX; }
    float pitch() const { return rotationY; }
    const Quaternion& baseRotation() const { return originalRotation; }
    // The vertical look input this frame, in degrees.
    float lookInputY() const { return inputY; }
    void clampPitch(float lowest, float highest) { rotationY = std::clamp(rotationY, lowest, highest); }
    // The view turned to this pitch at once (a scripted aim).
    void pitchTo(float degrees) { rotationY = degrees; }
    // A weapon's view climb, taken up by the next frame's turn.
    void addRecoil(float up) { recoilY += up; }
    float pendingRecoil() const { return recoilY; }
    // The turn per unit of look input: the saved setting, and the speed in use now.
    float sensitivitySetting() const { return sensitivity; }
    float turnSpeed() const { return sensitivityAmt; }
    // The yaw the last frame turned by.
    float lastYawStep() const { return horizontalDelta; }
    // The camera went to or from third person.
    void followThirdPerson(bool on) { thirdPerson = on; }

  private:
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;
    float minimumX = -360.0f, maximumX = 360.0f;
    float minimumY = -85.0f, maximumY = 85.0f;
    float rotationX = 0.0f, rotationY = 0.0f;
    float recoilX = 0.0f, recoilY = 0.0f;
    float inputY = 0.0f;
    float horizontalDelta = 0.0f;
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;
    Quaternion originalRotation;
    Quaternion xQuaternion, yQuaternion;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false, tpIdleCamRotate = false;
    // Where the look axes come from; found on the main camera's player when left empty.
    Handle<InputControl> inputControl;

    bool holdCursor();
    void turn(float lookX, float lookY);
    void applyRotation();
    InputControl* controls();

    // Whether the mouse was held for the look through the last frame: motion read on the frame it is
    // taken back was made while it was free (over a panel, on its way to RESUME) and turns nothing.
    bool heldBefore_ = false;
};

}  // namespace fl
