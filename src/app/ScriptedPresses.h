#pragma once

#include <string>
#include <vector>

namespace fl {

class Engine;

// A button press at a moment of the run.
struct ScriptedPress {
    std::string path;  // the button's object, "Canvas/Panel/Button"
    double seconds = 0.0;
};

// Presses buttons by their object's path at given moments of a headless run, the way a player's taps would
// reach them, so a run can be driven through menus into a mission and back.
class ScriptedPresses {
  public:
    explicit ScriptedPresses(std::vector<ScriptedPress> presses);

    // Presses every button due by `runSeconds` (the run's own clock: frames × frame time, unscaled).
    void frame(Engine& engine, double runSeconds);
    bool done() const { return next_ == presses_.size(); }

  private:
    static void press(Engine& engine, const std::string& path);

    std::vector<ScriptedPress> presses_;
    std::size_t next_ = 0;
};

}  // namespace fl
