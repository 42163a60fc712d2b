/*
 * Checks which pixels the on-screen controls cover for a given screen size, with no input system
 * involved. The first two tests lay out the built-in controls through TouchControls and compare
 * the resulting rectangles; the last calls rectOn() on layouts filled in by hand. Anchored
 * controls take their size from the screen height and keep their distance to an edge, while the
 * others are fractions of both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/InputMapping.h"
#include "platform/input/TouchControls.h"

namespace fl {
namespace {

struct Screen {
    const char* name;
    float width;
    float height;
};

// 16:9 comes in two sizes, so that a fault of size can be told from a fault of aspect.
const std::vector<Screen> kScreens = {
    {"16:9 desktop", 1280, 720}, {"16:9", 1920, 1080}, {"19.5:9 phone", 2340, 1080}, {"4:3", 1024, 768}};

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a from
// 0 to 10 and b from 10 to 20, 10 < 10 is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(TouchLayout, TheBuiltInControlsFitEveryScreenWithoutCoveringEachOther) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        const TouchControls controls(InputMapping::defaults().touchControls(), screen.width, screen.height);
        const auto& states = controls.states();
        for (const TouchControlState& c : states) {
            EXPECT_GE(c.rect.x, 0.0f) << c.name;
            EXPECT_GE(c.rect.y, 0.0f) << c.name;
            EXPECT_LE(c.rect.x + c.rect.width, screen.width + 0.01f) << c.name;
            EXPECT_LE(c.rect.y + c.rect.height, screen.height + 0.01f) << c.name;
            if (c.kind == TouchControlKind::Button) {
                EXPECT_FLOAT_EQ(c.rect.width, c.rect.height) << c.name << " stays round on any aspect";
                EXPECT_GT(c.rect.x, screen.width / 2) << c.name << " is for the right thumb";
            }
        }
        // Takes each pair once. Areas are left out because the look area fills the right half of
        // the screen, where the buttons lie.
        for (std::size_t i = 0; i < states.size(); ++i) {
            for (std::size_t j = i + 1; j < states.size(); ++j) {
                if (states[i].kind != TouchControlKind::Area && states[j].kind != TouchControlKind::Area) {
                    EXPECT_FALSE(overlap(states[i].rect, states[j].rect))
                        << states[i].name << " / " << states[j].name;
                }
            }
        }
        const Rect move = controls.find("Move")->rect;
        EXPECT_LT(move.x + move.width, screen.width / 2) << "the stick is for the left thumb";
        EXPECT_EQ(controls.find("Look")->rect, (Rect{screen.width / 2, 0, screen.width / 2, screen.height}));
    }
}

TEST(TouchLayout, AnchoredControlsKeepTheirSizeAndTheirDistanceToTheirCornerAtAnyWidth) {
    const TouchControls wide(InputMapping::defaults().touchControls(), 2340, 1080);
    const TouchControls narrow(InputMapping::defaults().touchControls(), 1920, 1080);
    for (const char* name : {"Fire", "Zoom", "Jump", "Throw Grenade", "Move"}) {
        const Rect w = wide.find(name)->rect;
        const Rect n = narrow.find(name)->rect;
        EXPECT_FLOAT_EQ(w.width, n.width) << name;
        EXPECT_FLOAT_EQ(w.y, n.y) << name;
        // 960 is half the narrow width. A control right of it is measured from the right edge,
        // 2340 - w.x against 1920 - n.x, and one left of it from the left edge.
        const bool right = n.x > 960;
        EXPECT_NEAR(right ? 2340 - w.x : w.x, right ? 1920 - n.x : n.x, 1e-3f) << name;
    }
    const TouchControls small(InputMapping::defaults().touchControls(), 1280, 720);
    EXPECT_NEAR(small.find("Fire")->rect.width * 1.5f, narrow.find("Fire")->rect.width, 1e-3f)
        << "sizes follow the screen height";
}

TEST(TouchLayout, AnchoredAndScreenRectanglesFromTheirNumbers) {
    TouchControlLayout anchored;
    anchored.anchorX = 1;
    anchored.anchorY = 1;
    anchored.centerX = -0.2f;
    anchored.centerY = -0.3f;
    anchored.width = 0.2f;
    anchored.height = 0.1f;
    // The centre is 2000 - 0.2 * 1000 = 1800 across and 1000 - 0.3 * 1000 = 700 down; both offsets
    // count in screen heights. Half of the 200 by 100 size taken off gives the corner (1700, 650).
    EXPECT_EQ(anchored.rectOn(2000, 1000), (Rect{1700, 650, 200, 100}));
    TouchControlLayout screen;
    screen.anchored = false;
    screen.screen = {0.5f, 0.25f, 0.5f, 0.5f};
    // Here x and width are fractions of the screen width and y and height of its height: 0.5 *
    // 2000 = 1000 and 0.25 * 1000 = 250.
    EXPECT_EQ(screen.rectOn(2000, 1000), (Rect{1000, 250, 1000, 500}));
}

}  // namespace
}  // namespace fl
