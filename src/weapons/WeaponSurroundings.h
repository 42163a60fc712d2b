#pragma once

namespace fl {

// What a weapon reads each frame from the player around it: its vitals, its body's stance and
// movement and the camera. Until those parts of the player take part, the values here are those of a
// player standing still in first person with nothing else going on. The weapon inventory is read from
// the weapon holder itself.
struct WeaponSurroundings {
    // Player.
    float hitPoints = 100.0f;
    bool zoomed = false;
    bool canBackstab = false;
    // Body.
    float inputX = 0.0f;
    float inputY = 0.0f;
    bool hideWeapon = false;
    bool sprintActive = false;
    bool sprintReload = false;
    bool cancelSprint = false;
    bool moving = false;
    bool prone = false;
    bool crouched = false;
    bool forwardSprintOnly = true;
    bool grounded = true;
    bool jumping = false;
    float fallingDistance = 0.0f;
    bool holdingBreath = false;
    bool lowerGunForSwim = false;
    bool lowerGunForClimb = false;
    bool holdingObject = false;
    float playerHeightMod = 0.0f;
    float capsuleRadius = 0.4f;
    // Camera.
    bool thirdPersonActive = false;
    bool rotating = false;
    float lookPitch = 0.0f;  // degrees, up positive
    bool dzAiming = false;
    float zoomDistance = 0.0f;
};

// The weapon's buttons this frame.
struct WeaponInput {
    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool meleePress = false;
    bool grenadeHold = false;
    bool flashlightPress = false;
    bool zoomPress = false;
};

}  // namespace fl
