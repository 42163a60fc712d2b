#pragma once

#include <utility>

#include "core/PlayerControls.h"
#include "platform/world/GameObject.h"

namespace fl {

// What weapons, soldiers, pickups and the bot know of the player in one frame: the vitals, the body's
// stance and movement, the camera and the controls. The player's parts fill it; a part the player lacks
// leaves its values as they stand here, those of a player standing still in first person.
struct PlayerFrame {
    // Vitals.
    float hitPoints = 100.0f;
    bool zoomed = false;
    bool canBackstab = false;
    bool dzAiming = false;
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
    bool lowerGunForSwim = false;   // the body lowers the gun now, under water
    bool lowerGunForClimb = false;  // the body lowers the gun now, on a ladder
    bool holdingObject = false;
    float playerHeightMod = 0.0f;
    float capsuleRadius = 0.4f;
    // Camera.
    bool thirdPersonActive = false;
    bool rotating = false;
    float lookPitch = 0.0f;  // degrees, up positive
    float zoomDistance = 0.0f;
    // Controls.
    PlayerControls controls;
};

// The weapon the inventory brings out, as the player's vitals keep it; `armed` false is the empty hand.
struct HeldWeaponFacts {
    bool armed = false;
    int slot = 0;
    float fireRate = 0.1f;
    float meleeSwingDelay = 0.0f;
};

// One part of the player (vitals, body, camera, controls): it writes its share of the frame, and takes
// the requests others make of the player that concern it.
class PlayerFramePart {
  public:
    virtual void fillFrame(PlayerFrame& frame) const = 0;
    // A reload ends the zoom.
    virtual void unzoom() {}
    // The weapon in hand has nothing left to throw: the body lowers it for the frame.
    virtual void lowerWeapon() {}
    // A health pack.
    virtual void heal(float amount) { (void)amount; }
    // A medkit: health and its maximum raised to at least `level`, never lowered.
    virtual void restoreHealth(float level) { (void)level; }
    // The weapon now in hand, as the inventory brings it out.
    virtual void weaponTaken(const HeldWeaponFacts& facts) { (void)facts; }
    // The inventory's first weapon does not fire by itself.
    virtual void autoFireOff() {}
    // The crosshair is drawn again after a panel hid it.
    virtual void showCrosshair() {}

  protected:
    ~PlayerFramePart() = default;
};

// The frame as the parts on `player` and on `camera` (either may be none) fill it now.
PlayerFrame readPlayerFrame(const GameObject* player, const GameObject* camera);

// Makes a request of every part of `player` (none: nothing happens).
template <class Request>
void askPlayer(GameObject* player, Request&& request);

template <class Request>
void askPlayer(GameObject* player, Request&& request) {
    if (player == nullptr) {
        return;
    }
    for (PlayerFramePart* part : player->getComponents<PlayerFramePart>()) {
        std::forward<Request>(request)(*part);
    }
}

}  // namespace fl
