#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/input/TouchControlLayout.h"
#include "platform/input/TouchControlState.h"
#include "platform/input/TouchPoint.h"

namespace fl {

// The on-screen controls: a finger that goes down on one belongs to it until it is lifted, wherever it
// moves, so a stick and a button can be worked at once by two fingers. A stick follows its finger from
// its centre, clamped to its radius; an area reports how far its finger dragged; a button is held while
// any of its fingers is down. Buttons and sticks lie above areas where they overlap.
class TouchControls {
  public:
    explicit TouchControls(const std::vector<TouchControlLayout>& layouts, float screenWidth = 1280.0f,
                           float screenHeight = 720.0f);

    void setScreenSize(float width, float height);
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }
    // Disabled controls (the default: menus have none) take no fingers; disabling lets go of every
    // finger they hold.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // A full-screen screen over the game (an advert) covers the controls: while covered they are not
    // drawn and take no fingers, whatever the scene enables.
    void setCovered(bool covered);
    // Taking fingers: enabled and not covered.
    bool active() const { return enabled_ && !covered_; }
    // Drawn, and pressable by the mouse, only while the player plays by touch: enabled controls are
    // hidden while keys, the mouse or a pad are in use, and fingers still reach them.
    void setShown(bool shown) { shown_ = shown; }
    bool shown() const { return enabled_ && shown_; }
    // On screen now: shown and not covered.
    bool drawn() const { return shown() && !covered_; }

    // The control under a pixel, when the controls are enabled; areas only when `areas` is set.
    std::optional<std::size_t> hit(float x, float y, bool areas = true) const;
    // The finger is taken by the control under it, if any; returns that control. Without `areas` a
    // finger on nothing but an area is left alone (the interface has it).
    std::optional<std::size_t> fingerDown(FingerId id, float x, float y, bool areas = true);
    void fingerMove(FingerId id, float x, float y);
    void fingerUp(FingerId id);
    bool owns(FingerId id) const { return findOwner(id) != nullptr; }
    void releaseAll();

    const std::vector<TouchControlState>& states() const { return states_; }
    const TouchControlState* find(std::string_view name) const;
    // Ends the frame: the states as they stand are written into `frame`, then edges and drags start again.
    void takeFrame(std::vector<TouchControlState>& frame);

  private:
    struct Owner {
        FingerId id;
        std::size_t control = 0;
        float x = 0.0f;
        float y = 0.0f;
    };

    const Owner* findOwner(FingerId id) const;
    bool taken(std::size_t control) const;
    void placeStick(TouchControlState& stick, float x, float y) const;
    std::size_t fingersOn(std::size_t control) const;

    std::vector<TouchControlLayout> layouts_;
    std::vector<TouchControlState> states_;
    std::vector<Owner> owners_;
    float width_;
    float height_;
    bool enabled_ = false;
    bool covered_ = false;
    bool shown_ = true;
};

}  // namespace fl
