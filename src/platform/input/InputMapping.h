#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/AxisSource.h"
#include "platform/input/ButtonSource.h"
#include "platform/input/TouchControlLayout.h"

namespace fl {

class Log;

struct NamedButton {
    std::string name;
    std::vector<ButtonSource> sources;
    bool operator==(const NamedButton&) const = default;
};

struct NamedAxis {
    std::string name;
    std::vector<AxisSource> sources;
    bool operator==(const NamedAxis&) const = default;
};

// Which physical inputs make up each named button and axis, and the on-screen controls, read from a
// JSON document:
//   { "stickDeadZone": 0.2, "mouseActsAsTouch": true,
//     "buttons": { "Fire": ["mouse:left", "touch:Fire"], ... },
//     "axes": { "Mouse X": [{"source": "mouse:x", "scale": 0.1}, "touch:Look.x"],
//               "Xbox Dpad X": [{"negative": "pad:dpleft", "positive": "pad:dpright"}], ... },
//     "touchControls": [ {"name": "Fire", "kind": "button", "anchor": [1, 1], "center": [-0.2, -0.3],
//                         "size": [0.2, 0.2]},
//                        {"name": "Look", "kind": "area", "screen": [0.5, 0, 0.5, 1]}, ... ] }
// Button sources: "key:<SDL key name>", "mouse:left|middle|right|x1|x2", "pad:<SDL controller button>",
// "touch:<control>". Axis sources: "pad:leftx|lefty|rightx|righty|lefttrigger|righttrigger",
// "mouse:x|y|wheel|wheelx", "touch:<stick or area>.x|.y", or an object with "source" or
// "negative"/"positive" (a button source or a list of them), and optional "scale" and "raw".
class InputMapping {
  public:
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    // The mapping built into the game.
    static InputMapping defaults();
    // The whole document or nothing: on any fault there is no mapping and `errors` lists every fault. A key
    // given twice in one object is a fault, as in scene files.
    static std::optional<InputMapping> parse(std::string_view text, std::vector<std::string>& errors);
    // A missing file gives the defaults; so does a bad one, after an error line for each of its faults.
    static InputMapping load(const std::filesystem::path& file, Log& log);

    float stickDeadZone() const { return stickDeadZone_; }
    bool mouseActsAsTouch() const { return mouseActsAsTouch_; }
    const std::vector<NamedButton>& buttons() const { return buttons_; }
    const std::vector<NamedAxis>& axes() const { return axes_; }
    const std::vector<TouchControlLayout>& touchControls() const { return touchControls_; }

    bool operator==(const InputMapping&) const = default;

  private:
    class Parser;

    float stickDeadZone_ = 0.2f;
    bool mouseActsAsTouch_ = true;
    std::vector<NamedButton> buttons_;
    std::vector<NamedAxis> axes_;
    std::vector<TouchControlLayout> touchControls_;
};

}  // namespace fl
