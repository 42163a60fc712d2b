#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class InputSnapshot;
class PlayerStatus;

// The one place the player's controls are read: once per frame the named buttons and axes of the input
// snapshot become plain flags and axes that the body, the look, the camera and the weapons read. Running
// follows from pushing the move stick nearly to its edge (or holding "Sprint" on a keyboard); the look
// stick is accelerated and corrected for the frame rate.
class InputControl : public Component {
  public:
    static constexpr const char* kTypeName = "InputControl";
    static void describe(TypeBuilder<InputControl>& t);

    // Squared length of the move stick beyond which the player runs.
    static constexpr float kRunStickSquared = 0.7f;
    static constexpr float kTriggerThreshold = 0.1f;

    // Every control name read here; a binding file without one of them is reported at start.
    static std::span<const std::string_view> controlNames();

    bool fireHold = false, firePress = false;
    bool reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false;
    bool crouchHold = false, proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false, zoomPress = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false, meleePress = false, flashlightPress = false, holsterPress = false;
    bool dropPress = false, bulletTimePress = false, helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    // Slots 1…9 then 0, as the keys read.
    std::array<bool, 10> selectWeapPress{};
    float mouseWheel = 0.0f;
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0.0f, moveYButton = 0.0f;
    float deadzone = 0.2f;
    Vector2 moveInput, lookInput;
    float moveX = 0.0f, moveY = 0.0f;
    float lookX = 0.0f, lookY = 0.0f;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false,
         xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false,
         xboxDpadDownPress = false;
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;

    void onCreated() override;
    void update() override;

    // input × |input| × smoothed frame time × 60.
    float AccelerateInput(float input) const;
    // A stick through the radial dead zone: 0 inside it, rising from 0 at its edge to 1 at full push.
    static Vector2 applyDeadZone(Vector2 stick, float deadZone);

  private:
    void readControls(const InputSnapshot& input);
    void readSticks(const InputSnapshot& input);
    void readButtons(const InputSnapshot& input);
    void readDpad(float value, bool& negHold, bool& posHold, bool& negPress, bool& posPress, bool& negLatch,
                  bool& posLatch);
    void clearPresses();
    void updateRunning(const InputSnapshot& input);
    PlayerStatus* player() const;
};

}  // namespace fl
