#pragma once

#include "platform/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Button.h"

namespace fl {

class World;

// Pointer and touch presses on the interface. A button is pressed when the pointer goes down and comes
// back up over it, as a tap does; while the pointer is held on it the button shows pressed.
class UiPointer {
  public:
    void down(const World& world, const Vector2& screen, const Vector2& point);
    // A held pointer moving (a drag).
    void move(const World& world, const Vector2& screen, const Vector2& point);
    // True when the release pressed a button.
    bool up(const World& world, const Vector2& screen, const Vector2& point);
    // Whether a press at the point would reach an interface control; on-screen look areas give way to it.
    static bool takes(const World& world, const Vector2& screen, const Vector2& point);
    void cancel() { held_.reset(); }
    // The button under a held pointer, if any.
    Button* held() const { return held_.get(); }

  private:
    Handle<Button> held_;
};

}  // namespace fl
