#pragma once

#include <string>
#include <vector>

#include "platform/input/TouchControlState.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace fl {

// How the on-screen controls look in one frame, as shapes in drawable pixels: a stick is a dark disc
// inside a ring with a knob where its finger holds it; a button is a disc with a ring and its label,
// lit while held. Look areas are not drawn: the whole half of the screen is theirs.
class TouchControlLook {
  public:
    enum class Shape { Disc, Ring };
    struct Piece {
        Shape shape = Shape::Disc;
        Rect rect;
        Color color;
    };
    struct Label {
        std::string text;
        Rect box;
        int pixelSize = 0;
        Color color;
    };

    // `scaleX`, `scaleY` turn the controls' pixels (the window's) into drawable pixels.
    TouchControlLook(const std::vector<TouchControlState>& controls, float scaleX, float scaleY);

    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::vector<Label>& labels() const { return labels_; }

    static constexpr float kKnobSize = 0.45f;  // of the stick's diameter

  private:
    void addStick(const TouchControlState& stick, const Rect& r, float scaleX, float scaleY);
    void addButton(const TouchControlState& button, const Rect& r);

    std::vector<Piece> pieces_;
    std::vector<Label> labels_;
};

}  // namespace fl
