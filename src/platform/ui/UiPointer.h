#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"
#include "platform/world/Handle.h"

namespace fl {

class ScrollView;
class Slider;
class Toggle;
class World;

// Pointer and touch presses on the interface. A button is pressed, and a toggle flipped, when the
// pointer goes down and comes back up over it, as a tap does; while the pointer is held on a button it
// shows pressed. A press on a slider jumps its value to the pointer and the slider follows the pointer
// until release. A press inside a scroll view that drags further than a small distance scrolls the
// view instead, and the button or toggle it started on is not pressed.
class UiPointer {
  public:
    // How far a press may wander, in reference pixels, before it is a scroll rather than a tap.
    static constexpr float kScrollThreshold = 10.0f;
    // How far one notch of a mouse wheel scrolls, in reference pixels.
    static constexpr float kWheelStep = 40.0f;

    void down(const World& world, const Vector2& screen, const Vector2& point);
    // A held pointer moving (a drag).
    void move(const World& world, const Vector2& screen, const Vector2& point);
    // True when the release pressed a button or flipped a toggle.
    bool up(const World& world, const Vector2& screen, const Vector2& point);
    // Whether a press at the point would reach an interface control; on-screen look areas give way to it.
    static bool takes(const World& world, const Vector2& screen, const Vector2& point);
    // A mouse wheel turned by `notches` (positive away from the player) over the point scrolls the scroll
    // view there towards its content's start, along its one direction or else up and down. True when a
    // scroll view was there.
    static bool wheel(const World& world, const Vector2& screen, const Vector2& point, float notches);
    void cancel();
    // The button under a held pointer, if any; none once the press has turned into a scroll.
    Button* held() const { return held_.get(); }
    Slider* dragging() const;
    bool scrolling() const { return scrolling_ && scroll_.get() != nullptr; }

  private:
    void dragSlider(const World& world, const Vector2& screen, const Vector2& point);
    void dragScroll(const World& world, const Vector2& screen, const Vector2& point);

    Handle<Button> held_;
    Handle<Toggle> toggle_;
    Handle<Slider> slider_;
    Handle<ScrollView> scroll_;
    Vector2 pressedAt_;
    Vector2 lastAt_;
    float scale_ = 1.0f;
    bool scrolling_ = false;
};

}  // namespace fl
