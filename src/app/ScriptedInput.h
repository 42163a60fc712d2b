#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fl {

class Engine;

// A named button held, or a named axis set, over a span of a run's own clock.
struct ScriptedControl {
    std::string name;
    std::optional<float> axis;  // none: a button held
    double from = 0.0;
    double to = 0.0;
};

// "NAME@FROM-TO" for a button, "NAME=VALUE@FROM-TO" for an axis (VALUE in −1…1); the text is what is wrong.
std::optional<std::string> parseScriptedControl(const std::string& text, bool isAxis, ScriptedControl& out);

// Holds buttons and sets axes through the input snapshot during their spans, as a person's keys and sticks
// would, so a headless run drives the player the way play does. While any control is scripted, the player's
// position is logged once a second and every shot of the weapon in hand with what it struck.
class ScriptedInput {
  public:
    explicit ScriptedInput(std::vector<ScriptedControl> controls) : controls_(std::move(controls)) {}

    // Names the bindings lack; a run refuses to start with any.
    std::vector<std::string> unknownNames(Engine& engine) const;
    // Before the frame that starts at `runSeconds`.
    void frame(Engine& engine, double runSeconds);
    bool empty() const { return controls_.empty(); }

  private:
    void logPlayer(Engine& engine, double runSeconds);
    void logShots(Engine& engine);

    std::vector<ScriptedControl> controls_;
    double nextLog_ = 0.0;
    std::string weaponLogged_;
    int shotsLogged_ = 0;
};

}  // namespace fl
