#pragma once

namespace fl {

// The weapon's buttons this frame, copied from the player's controls.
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
