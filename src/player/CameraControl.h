#pragma once

#include <cstdint>

#include "core/HitRouting.h"
#include "core/PlayerFrame.h"
#include "core/PlayerSlot.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/Handle.h"

namespace fl {

class FPSRigidBodyWalker;
class Footsteps;
class InputControl;
struct PlayerControls;
class PlayerStatus;
class SmoothMouseLook;

// The main camera: every frame an aim ray from the view picks the crosshair, hides the fire buttons over
// a friend and fires by itself at an enemy when auto-fire is on; after the frame it places the camera rig
// at the player's eye with stance, lean, walking bob and the landing dip, or behind the player in the
// third person, pulled in by whatever stands between. Other parts of the game reach the player through
// `playerObj` of the main camera's CameraControl.
class CameraControl : public Component, public PlayerSlot, public PlayerFramePart {
  public:
    static constexpr const char* kTypeName = "CameraControl";
    static void describe(TypeBuilder<CameraControl>& t);

    static constexpr float kAimRange = 800.0f;

    // What the aim ray found in the last frame.
    enum class Aim { Nothing, Scenery, Friend, Enemy };

    // The CameraControl on the object tagged "MainCamera", if any.
    static CameraControl* main();

    void onCreated() override;
    void onStarted() override;
    void update() override;
    void lateUpdate() override;
    void onDestroyed() override;

    // The player slot, held while this is the main camera's controller.
    GameObject* playerObject() const override { return playerObj.get(); }
    GameObject* cameraObject() const override { return &gameObject(); }
    GameObject* weaponHolder() const override { return weaponObj.get(); }
    void toggleView() override { thirdPersonActive = !thirdPersonActive; }
    bool isThirdPerson() const { return thirdPersonActive; }
    // What the crosshair ray found in the last frame.
    Aim aimFound() const { return lastAim; }
    // The third-person camera's distance behind the head, and the margin its sight test keeps.
    float orbitDistance() const { return zoomDistance; }
    float sightPadding() const { return rayTestPadding; }
    float followSmoothing() const { return camSmoothSpeed; }
    // The body asks for a slower or faster follow (a step up, the ground again).
    void followWithSmoothing(float smoothTime) { camSmoothSpeed = smoothTime; }
    void fillFrame(PlayerFrame& frame) const override {
        frame.thirdPersonActive = thirdPersonActive;
        frame.rotating = rotating;
        frame.zoomDistance = zoomDistance;
    }

    // Third-person pull-in: how much nearer than `zoomDistance` the camera must be for nothing but usable
    // things and hit-mark-free triggers to stand between `target` and it; 0 when the way is clear.
    float AdjustLineOfSight(const Vector3& target, const Vector3& direction);
    // The eye's eased height above the body's centre.
    float eyeHeight() const { return dampOrg; }

  private:
    Handle<GameObject> playerObj, weaponObj;
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0.0f;
    float returnSpeedAmt = 4.0f, rollReturnSpeed = 4.0f;
    float landTime = 0.35f, landAmt = 1.0f;
    bool allowThirdPerson = true, allowFirstPerson = true, thirdPersonActive = false;
    bool rotating = false, tpSwitching = false;
    float minZoom = 1.45f, maxZoom = 10.0f;
    float verticalMin = -25.0f, verticalMax = 85.0f;
    float horizontalRotateSpeed = 5.0f, verticalRotateSpeed = 5.0f;
    float zoomDistance = 3.0f, currentDistance = 0.0f, smoothedDistance = 0.0f, targetDistance = 0.0f;
    float sphereSizeTpCol = 0.3f, rayTestPadding = -0.5f;
    float fpZoomHeadHeight = 1.27f, tpModeSwitchZoomDist = 0.65f;
    Vector2 offset{0.5f, 0.0f};
    float dampOrg = 0.0f, dampVelocity = 0.0f;
    float walkStrafeRoll = 1.0f, sprintStrafeRoll = 2.0f;
    float bobAmount = 0.04f;
    bool viewUnderwater = false;
    std::uint32_t clipMask =
        kDefaultRaycastLayers & ~layerBit(kPlayerLayer) & ~layerBit(kLeanLayer) & ~layerBit(8);
    float movingTime = 0.0f;
    Aim lastAim = Aim::Nothing;
    // Seconds into the landing dip; negative when none is under way.
    float landValue = 0.0f;

    void aim();
    void onCharacter(const RaycastHit& hit, PlayerStatus* status);
    void switchView(const PlayerControls& in);
    void placeFirstPerson(FPSRigidBodyWalker& walker, float dt);
    void placeThirdPerson(FPSRigidBodyWalker& walker, const PlayerControls& in, float dt);
    void bob(const FPSRigidBodyWalker& walker, float dt, Vector3& offset);
    FPSRigidBodyWalker* walker() const;
    InputControl* input() const;
    PlayerStatus* status() const;
    SmoothMouseLook* look() const;
    Transform* rig() const;

    Vector3 eased_;
    Vector3 rigVelocity_;
    bool placed_ = false;
    float bobPhase_ = 0.0f;
    float lastLandStart_ = 0.0f;
    float toggleDownTime_ = -1.0f;
};

}  // namespace fl
