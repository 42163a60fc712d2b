/*
 * Turns the state of the on-screen controls into a flat list of shapes and a list of labels, all
 * worked out in the constructor. Each rectangle is scaled to drawable pixels, cut to a square and
 * passed to addStick() or addButton(). Pieces are in drawing order, later ones on top.
 */
#include "platform/render/TouchControlLook.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

const Color kShade{0.0f, 0.0f, 0.0f, 0.3f};
const Color kRim{1.0f, 1.0f, 1.0f, 0.6f};
const Color kLit{1.0f, 1.0f, 1.0f, 0.5f};
const Color kKnob{1.0f, 1.0f, 1.0f, 0.55f};
const Color kKnobHeld{1.0f, 1.0f, 1.0f, 0.8f};
const Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};

// Round controls keep their shape: the largest square centred in the rectangle.
Rect square(const Rect& r) {
    const float side = std::min(r.width, r.height);
    return {r.x + (r.width - side) / 2.0f, r.y + (r.height - side) / 2.0f, side, side};
}

Rect scaled(const Rect& r, float sx, float sy) {
    return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

}  // namespace

TouchControlLook::TouchControlLook(const std::vector<TouchControlState>& controls, float scaleX,
                                   float scaleY) {
    for (const TouchControlState& c : controls) {
        // Squared after scaling, since the two scales may differ: 100 by 100 at scales 2 and 1.5
        // becomes 200 by 150, then a 150 square set 25 in from the left.
        const Rect r = square(scaled(c.rect, scaleX, scaleY));
        // Written as a negation so that a NaN width is skipped too.
        if (!(r.width > 0.0f) || !std::isfinite(r.x) || !std::isfinite(r.y)) {
            continue;
        }
        if (c.kind == TouchControlKind::Stick) {
            addStick(c, r, scaleX, scaleY);
        } else if (c.kind == TouchControlKind::Button) {
            addButton(c, r);
        }
    }
    // Labels of one size share a glyph atlas, so drawn together they share a draw call.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const Label& a, const Label& b) { return a.pixelSize < b.pixelSize; });
}

void TouchControlLook::addStick(const TouchControlState& stick, const Rect& r, float scaleX, float scaleY) {
    pieces_.push_back({Shape::Disc, r, kShade});
    pieces_.push_back({Shape::Ring, r, kRim});
    const float knob = r.width * kKnobSize;
    // The knob's offset is in window pixels like the rectangle, so it needs the same scaling; `r`
    // has already had it.
    const float cx = r.x + r.width / 2.0f + stick.knobOffset.x * scaleX;
    const float cy = r.y + r.height / 2.0f + stick.knobOffset.y * scaleY;
    pieces_.push_back({Shape::Disc,
                       {cx - knob / 2.0f, cy - knob / 2.0f, knob, knob},
                       stick.button.held ? kKnobHeld : kKnob});
}

void TouchControlLook::addButton(const TouchControlState& button, const Rect& r) {
    pieces_.push_back({Shape::Disc, r, button.button.held ? kLit : kShade});
    pieces_.push_back({Shape::Ring, r, kRim});
    if (!button.label.empty()) {
        // Long labels get smaller so they stay inside the disc.
        const float fit = r.width * 1.4f / static_cast<float>(std::max<std::size_t>(button.label.size(), 4));
        // In a disc 100 wide, labels of up to 5 characters get 28 pixels; one of 8 gets 140 / 8 =
        // 17.5, rounded to 18. The floor of 8 pixels wins over fitting inside.
        const int size = std::max(8, static_cast<int>(std::lround(std::min(r.height * 0.28f, fit))));
        labels_.push_back({button.label, r, size, kLabel});
    }
}

}  // namespace fl
