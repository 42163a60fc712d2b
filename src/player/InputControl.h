#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/PlayerControls.h"
#include "core/PlayerFrame.h"
#include "platform/input/ButtonState.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

class InputSnapshot;
class PlayerStatus;

// The one place the player's controls are read: once per frame the named buttons and axes of the input
// snapshot become one controls value that the body, the look, the camera and the weapons read. Running
// follows from pushing the move stick nearly to its edge (or holding "Sprint" on a keyboard); the look
// stick is accelerated and corrected for the frame rate.
class InputControl : public Component, public PlayerFramePart {
  public:
    static constexpr const char* kTypeName = "InputControl";
    static void describe(TypeBuilder<InputControl>& t);

    // Squared length of the move stick beyond which the player runs.
    static constexpr float kRunStickSquared = 0.7f;
    static constexpr float kTriggerThreshold = 0.1f;

    // Every control name read here; a binding file without one of them is reported at start.
    static std::span<const std::string_view> controlNames();

    // This frame's controls. They are read once a frame, before the frame's first physics step (or at
    // its update when it has none), so the body moves on the very step after a key goes down.
    const PlayerControls& controls() const { return controls_; }
    float deadzone() const { return deadzone_; }
    void fillFrame(PlayerFrame& frame) const override { frame.controls = controls_; }

    void onCreated() override;
    void fixedUpdate() override;
    void update() override;

    // input × |input| × smoothed frame time × 60.
    float AccelerateInput(float input) const;
    // A stick through the radial dead zone: 0 inside it, rising from 0 at its edge to 1 at full push.
    static Vector2 applyDeadZone(Vector2 stick, float deadZone);

  private:
    struct Index {
        std::optional<std::size_t> id;
        std::string_view name;
    };
    void bindIndices(const InputSnapshot& input);
    void refresh();
    void readControls(const InputSnapshot& input);
    void readSticks(const InputSnapshot& input);
    void readButtons(const InputSnapshot& input);
    void readDpad(float value, Control negative, Control positive, bool& negLatch, bool& posLatch);
    void updateRunning(const InputSnapshot& input);
    bool heldAt(const InputSnapshot& input, Index& index) const;
    ButtonState buttonAt(const InputSnapshot& input, Index& index) const;
    float axisAt(const InputSnapshot& input, Index& index) const;
    PlayerStatus* player() const;

    float deadzone_ = 0.2f;
    PlayerControls controls_;
    std::uint64_t readFrame_ = 0;
    bool read_ = false;
    std::array<Index, kControlCount> buttons_{};
    std::vector<Index> axes_;
    Index sprintKey_{std::nullopt, "Sprint"};
    bool dpadLeftLatch_ = false, dpadRightLatch_ = false, dpadUpLatch_ = false, dpadDownLatch_ = false;
};

}  // namespace fl
