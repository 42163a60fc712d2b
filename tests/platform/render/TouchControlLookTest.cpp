/*
 * Checks how control states become shapes and labels to draw, with no window or engine involved.
 * The tests fill TouchControlState values through control(), build a TouchControlLook from them
 * with two scale factors, and read the result back. Pieces are picked out by index, so their order
 * is part of what is checked.
 */
#include <gtest/gtest.h>

#include "platform/render/TouchControlLook.h"

namespace fl {
namespace {

TouchControlState control(TouchControlKind kind, const Rect& rect, const char* label = "") {
    TouchControlState c;
    c.name = label;
    c.label = label;
    c.kind = kind;
    c.rect = rect;
    return c;
}

Rect centredSquare(float cx, float cy, float side) {
    return {cx - side / 2, cy - side / 2, side, side};
}

TEST(TouchControlLook, AStickIsARingWithItsKnobWhereTheFingerHoldsIt) {
    // The centre (200, 500) doubles to (400, 1000) and the offset (50, -30) to (100, -60), so the
    // knob is expected around (500, 940).
    TouchControlState stick = control(TouchControlKind::Stick, {100, 400, 200, 200});
    stick.knobOffset = {50, -30};
    stick.button.held = true;
    // A window drawn at twice its size in pixels: the knob moves twice as far.
    const TouchControlLook look({stick}, 2.0f, 2.0f);
    ASSERT_EQ(look.pieces().size(), 3u);
    EXPECT_EQ(look.pieces()[0].rect, (Rect{200, 800, 400, 400}));
    EXPECT_EQ(look.pieces()[1].shape, TouchControlLook::Shape::Ring);
    const float knob = 400 * TouchControlLook::kKnobSize;
    EXPECT_EQ(look.pieces()[2].rect, centredSquare(400 + 100, 1000 - 60, knob));
    EXPECT_TRUE(look.labels().empty());
}

TEST(TouchControlLook, AButtonIsLitWhileHeldAndLabelledInsideItsDisc) {
    // The disc takes the shorter side, 120, and is centred across the width: 1000 + (160 - 120) /
    // 2 = 1020.
    TouchControlState fire = control(TouchControlKind::Button, {1000, 500, 160, 120}, "FIRE");
    const TouchControlLook idle({fire}, 1.0f, 1.0f);
    fire.button.held = true;
    const TouchControlLook held({fire}, 1.0f, 1.0f);
    ASSERT_EQ(idle.pieces().size(), 2u);
    // Round even on a stretched rectangle.
    EXPECT_EQ(idle.pieces()[0].rect, (Rect{1020, 500, 120, 120}));
    // Red and alpha are summed, so the held button may be lit by a stronger colour, by more
    // opacity or by both.
    EXPECT_GT(held.pieces()[0].color.r + held.pieces()[0].color.a,
              idle.pieces()[0].color.r + idle.pieces()[0].color.a);
    ASSERT_EQ(idle.labels().size(), 1u);
    EXPECT_EQ(idle.labels()[0].text, "FIRE");
    EXPECT_EQ(idle.labels()[0].box, idle.pieces()[0].rect);
    // The limit is 33.6 plus half a pixel for rounding, so 34 passes and 35 fails.
    EXPECT_LE(idle.labels()[0].pixelSize, 120 * 0.28 + 0.5);
}

TEST(TouchControlLook, LongerLabelsGetSmallerButStayReadable) {
    struct Case {
        const char* label;
        float side;
    };
    // Starts above the sizes expected, so the first case passes; after that a label may keep the
    // previous size but not exceed it. The last case shrinks the button instead of lengthening the
    // text, which brings the floor of 8 into play.
    int last = 1000;
    for (const Case& c : {Case{"AIM", 100}, Case{"RELOAD", 100}, Case{"GRENADE", 100}, Case{"GRENADE", 10}}) {
        const TouchControlLook look({control(TouchControlKind::Button, {0, 0, c.side, c.side}, c.label)}, 1,
                                    1);
        ASSERT_EQ(look.labels().size(), 1u);
        EXPECT_LE(look.labels()[0].pixelSize, last) << c.label;
        EXPECT_GE(look.labels()[0].pixelSize, 8) << c.label;
        last = look.labels()[0].pixelSize;
    }
}

TEST(TouchControlLook, AreasAndControlsWithNoSizeAreNotDrawn) {
    // The area has a real size and is left out for its kind; the button lacks only width, and its
    // label must vanish with it.
    const TouchControlLook look({control(TouchControlKind::Area, {640, 0, 640, 720}),
                                 control(TouchControlKind::Button, {10, 10, 0, 50}, "JUMP"),
                                 control(TouchControlKind::Stick, {10, 10, -5, -5})},
                                1.0f, 1.0f);
    EXPECT_TRUE(look.pieces().empty());
    EXPECT_TRUE(look.labels().empty());
}

}  // namespace
}  // namespace fl
