/*
 * Checks the arithmetic that turns anchors, pivot, size and offset into a rectangle, and the two
 * ways of deriving a scale from a screen and a reference size. The table of layouts goes through
 * at(), which packs the values into a Placement, and place(), which copies them into a RectLayout
 * and calls layout::place. Here y grows downward: anchor y 0 is the parent's top edge and 1 its
 * bottom. The phone test joins both halves by feeding a scale from screenScale into place().
 */
#include "platform/ui/LayoutMath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/RectLayout.h"

namespace fl {
namespace {

struct Placement {
    Vector2 anchorMin, anchorMax, pivot, size, offset;
};

Placement at(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 offset = {}) {
    return {anchorMin, anchorMax, pivot, size, offset};
}

Rect place(const Rect& parent, const Placement& s, float scale) {
    RectLayout r;
    r.anchorMin = s.anchorMin;
    r.anchorMax = s.anchorMax;
    r.pivot = s.pivot;
    r.size = s.size;
    r.offset = s.offset;
    return layout::place(parent, r, scale);
}

// The caller passes the row's name as `what`; without it a failure inside the loop would not tell
// which case broke.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST(LayoutMath, AnchorsPivotsSizesAndOffsets) {
    const Rect parent{100, 50, 800, 400};
    struct Case {
        const char* what;
        Placement layout;
        float scale;
        Rect want;
    };
    // The parent spans x 100–900 and y 50–450. In the top right case the anchor (900, 50) moves by
    // the offset to (890, 60), and pivot x 1 puts the right edge there: 890 - 80 = 810. Where the
    // anchors differ, the size is added to their span: 800 - 40 = 760. In the last row 800 - 900
    // is negative, so the width becomes 0.
    const Case cases[] = {
        {"centred", at({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}), 1, {400, 200, 200, 100}},
        {"top right corner, inset", at({1, 0}, {1, 0}, {1, 0}, {80, 40}, {-10, 10}), 1, {810, 60, 80, 40}},
        {"bottom centre, raised",
         at({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 60}, {0, -20}),
         1,
         {350, 370, 300, 60}},
        {"stretched with a margin", at({0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}), 1, {120, 60, 760, 380}},
        {"the left half", at({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}), 1, {100, 50, 400, 400}},
        {"sizes and offsets scale", at({0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}), 2, {120, 90, 200, 100}},
        {"a margin larger than the parent gives nothing",
         at({0, 0}, {1, 1}, {0.5f, 0.5f}, {-900, -500}),
         1,
         {500, 250, 0, 0}},
    };
    for (const Case& c : cases) {
        expectRect(place(parent, c.layout, c.scale), c.want, c.what);
    }
}

TEST(LayoutMath, ValuesThatAreNotNumbersFallBackToTheCentre) {
    const float nan = std::nanf("");
    // A NaN anchor or pivot counts as 0.5, so x is 50 - 10 / 2 = 45.
    const Rect r = place({0, 0, 100, 100}, at({nan, 0.5f}, {nan, 0.5f}, {nan, 0.5f}, {10, nan}), 1);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.width) && std::isfinite(r.height));
    EXPECT_NEAR(r.x, 45, 1e-4f);
}

TEST(LayoutMath, ScaleFollowsTheScreenByTheMatchFactor) {
    const Vector2 reference{1280, 720};
    EXPECT_FLOAT_EQ(layout::screenScale({1280, 720}, reference, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(layout::screenScale({2560, 1440}, reference, 0.3f), 2.0f);
    EXPECT_FLOAT_EQ(layout::screenScale({2560, 720}, reference, 0.0f), 2.0f);  // width only
    EXPECT_FLOAT_EQ(layout::screenScale({2560, 720}, reference, 1.0f), 1.0f);  // height only
    // The ratios 2 and 1 are blended as powers, 2^0.5 × 1^0.5; a plain average would give 1.5.
    EXPECT_NEAR(layout::screenScale({2560, 720}, reference, 0.5f), std::sqrt(2.0f), 1e-5f);
    // Nothing to scale by: 1, not a division by zero.
    EXPECT_FLOAT_EQ(layout::screenScale({0, 720}, reference, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(layout::screenScale({1280, 720}, {0, 0}, 0.5f), 1.0f);
}

TEST(LayoutMath, AFittedLayoutKeepsTheWholeReferenceOnScreen) {
    const Vector2 reference{1280, 720};
    struct Case {
        Vector2 screen;
        float want;
    };
    // The smaller ratio wins: 800 × 600 gives 0.625 from the width, not 0.833 from the height.
    for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{800, 600}, 0.625f}, Case{{2400, 1080}, 1.5f},
                          Case{{720, 1280}, 0.5625f}, Case{{0, 600}, 1.0f}}) {
        const float s = layout::fitScale(c.screen, reference);
        EXPECT_FLOAT_EQ(s, c.want) << c.screen.x << "x" << c.screen.y;
        // A screen without width falls back to scale 1, at which the reference cannot fit, so the
        // bounds are checked for real screens only.
        if (c.screen.x > 0) {
            EXPECT_LE(reference.x * s, c.screen.x + 1e-3f);
            EXPECT_LE(reference.y * s, c.screen.y + 1e-3f);
        }
    }
}

// A layout made for 16:9 on a 19.5:9 phone (2340 × 1080): corner pieces stay in their corners at the same
// margins (scaled), centred pieces stay centred and on screen.
TEST(LayoutMath, APhoneScreenKeepsCornersAndCentres) {
    const Vector2 reference{1280, 720};
    const Vector2 phone{2340, 1080};
    // The square root of 1.828 × 1.5, about 1.656.
    const float s = layout::screenScale(phone, reference, 0.5f);
    const Rect screen{0, 0, phone.x, phone.y};
    const Rect pause = place(screen, at({1, 0}, {1, 0}, {1, 0}, {72, 72}, {-24, 20}), s);
    EXPECT_NEAR(pause.x + pause.width, phone.x - 24 * s, 1e-2f);
    EXPECT_NEAR(pause.y, 20 * s, 1e-2f);
    const Rect start = place(screen, at({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {360, 96}, {0, -110}), s);
    EXPECT_NEAR(start.x + start.width / 2, phone.x / 2, 1e-2f);
    EXPECT_GT(start.y, phone.y / 2);
    EXPECT_LT(start.y + start.height, phone.y);
    EXPECT_NEAR(start.width / start.height, 360.0f / 96.0f, 1e-4f);
}

}  // namespace
}  // namespace fl
