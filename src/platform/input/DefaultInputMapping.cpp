/*
 * Supplies the built-in input mapping as JSON text, tying the control names game code asks for to
 * keys, mouse, gamepad and touch. The touch controls are declared first, and the buttons and axes
 * then refer to them by name in their "touch:" entries, so renaming one means changing each entry
 * that uses it. The movement keys are listed twice, as the buttons Left, Right, Forward and Back
 * and as the two sides of Horizontal and Vertical; a change to one list has to be repeated in the
 * other to keep them in step.
 */
#include "platform/input/DefaultInputMapping.h"

namespace fl {

// The view points at a string literal, so it stays valid for the whole run and nobody has to free
// it. Everything between the raw string's delimiters is data: quotes need no escaping, but a C++
// comment placed there would become part of the JSON. Scales bring different units to a similar
// size: 20 pixels of mouse motion times 0.1 give 2, as does a Look drag of 0.02 screen heights
// times 100. The Joystick axes read the same left stick as Horizontal and Vertical, but raw, so
// the dead zone of 0.2 does not apply to them.
std::string_view defaultInputMappingText() {
    return R"json({
  "stickDeadZone": 0.2,
  "mouseActsAsTouch": true,
  "touchControls": [
    {"name": "Move", "kind": "stick", "anchor": [0, 1], "center": [0.26, -0.3], "size": [0.36, 0.36]},
    {"name": "Look", "kind": "area", "screen": [0.5, 0, 0.5, 1]},
    {"name": "Fire", "label": "FIRE", "kind": "button", "anchor": [1, 1], "center": [-0.2, -0.3], "size": [0.2, 0.2]},
    {"name": "Zoom", "label": "AIM", "kind": "button", "anchor": [1, 1], "center": [-0.44, -0.22], "size": [0.14, 0.14]},
    {"name": "Crouch", "label": "CROUCH", "kind": "button", "anchor": [1, 1], "center": [-0.42, -0.08], "size": [0.12, 0.12]},
    {"name": "Jump", "label": "JUMP", "kind": "button", "anchor": [1, 1], "center": [-0.12, -0.56], "size": [0.14, 0.14]},
    {"name": "Reload", "label": "RELOAD", "kind": "button", "anchor": [1, 1], "center": [-0.36, -0.56], "size": [0.12, 0.12]},
    {"name": "Throw Grenade", "label": "GRENADE", "kind": "button", "anchor": [1, 1], "center": [-0.12, -0.78], "size": [0.12, 0.12]},
    {"name": "Use Medkit", "label": "MEDKIT", "kind": "button", "anchor": [1, 1], "center": [-0.6, -0.08], "size": [0.12, 0.12]}
  ],
  "buttons": {
    "Left": ["key:A", "key:Left"],
    "Right": ["key:D", "key:Right"],
    "Forward": ["key:W", "key:Up"],
    "Back": ["key:S", "key:Down"],
    "Sprint": ["key:Left Shift", "key:Right Shift"],
    "Fire": ["mouse:left", "touch:Fire"],
    "Zoom": ["mouse:right", "touch:Zoom"],
    "Reload": ["key:R", "pad:x", "touch:Reload"],
    "Fire Mode": ["key:B"],
    "Jump": ["key:Space", "pad:a", "touch:Jump"],
    "Crouch": ["key:C", "key:Left Ctrl", "pad:rightstick", "touch:Crouch"],
    "Prone": ["key:Z"],
    "Lean Left": ["key:Q"],
    "Lean Right": ["key:E"],
    "Use": ["key:F", "pad:leftshoulder"],
    "Toggle Camera": ["key:F5", "pad:leftstick"],
    "Throw Grenade": ["key:G", "pad:rightshoulder", "touch:Throw Grenade"],
    "Use Medkit": ["key:M", "touch:Use Medkit"],
    "Melee Attack": ["key:V"],
    "Toggle Flashlight": ["key:L"],
    "Holster Weapon": ["key:H"],
    "Drop Weapon": ["key:Backspace"],
    "Bullet Time": ["key:T"],
    "Toggle Deadzone Aiming": ["key:K"],
    "Help": ["key:F1"],
    "Main Menu": ["key:Tab"],
    "Pause": ["key:P", "pad:start"],
    "Select Next Weapon": ["key:]", "pad:y"],
    "Select Previous Weapon": ["key:["],
    "Select Next Grenade": ["key:N"],
    "Select Weapon 1": ["key:1"],
    "Select Weapon 2": ["key:2"],
    "Select Weapon 3": ["key:3"],
    "Select Weapon 4": ["key:4"],
    "Select Weapon 5": ["key:5"],
    "Select Weapon 6": ["key:6"],
    "Select Weapon 7": ["key:7"],
    "Select Weapon 8": ["key:8"],
    "Select Weapon 9": ["key:9"],
    "Select Weapon 0": ["key:0"]
  },
  "axes": {
    "Horizontal": [{"negative": ["key:A", "key:Left"], "positive": ["key:D", "key:Right"]}, "pad:leftx", "touch:Move.x"],
    "Vertical": [{"negative": ["key:S", "key:Down"], "positive": ["key:W", "key:Up"]}, "pad:lefty", "touch:Move.y"],
    "Joystick Move X": [{"source": "pad:leftx", "raw": true}, "touch:Move.x"],
    "Joystick Move Y": [{"source": "pad:lefty", "raw": true}, "touch:Move.y"],
    "Joystick Look X": [{"source": "pad:rightx", "raw": true}],
    "Joystick Look Y": [{"source": "pad:righty", "raw": true}],
    "Mouse X": [{"source": "mouse:x", "scale": 0.1}, {"source": "touch:Look.x", "scale": 100}],
    "Mouse Y": [{"source": "mouse:y", "scale": 0.1}, {"source": "touch:Look.y", "scale": 100}],
    "Mouse Scroll Wheel": [{"source": "mouse:wheel", "scale": 0.1}],
    "Xbox R Trigger": ["pad:righttrigger"],
    "Xbox L Trigger": ["pad:lefttrigger"],
    "Xbox Dpad X": [{"negative": "pad:dpleft", "positive": "pad:dpright"}],
    "Xbox Dpad Y": [{"negative": "pad:dpdown", "positive": "pad:dpup"}]
  }
})json";
}

}  // namespace fl
