// Sliders, toggles and scroll views drawn over the main menu, and a slider dragged through the window.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiPointer.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

class UiWidgetDrawing : public test::DrawingTest {
  protected:
    // The main menu with an interface tree of our own drawn over it, at the reference size of the screen.
    void SetUp() override {
        DrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        play(1, 0.2);
        GameObject& root = engine().world().createObject("Probe");
        root.addComponent<ScreenLayout>()->order = 100;
        root_ = &root;
    }

    // An object under `parent` at a fixed size; `offset` moves its centre from the parent's centre, or
    // from the parent's top centre with `fromTop`.
    GameObject& place(GameObject& parent, const char* name, Vector2 size, Vector2 offset,
                      bool fromTop = false) {
        GameObject& o = engine().world().createObject(name, &parent.transform());
        RectLayout* r = o.addComponent<RectLayout>();
        r->size = size;
        r->offset = offset;
        if (fromTop) {
            r->anchorMin = r->anchorMax = {0.5f, 0.0f};
        }
        return o;
    }

    Slider& slider(const char* name, float y) {
        Slider* s = place(*root_, name, {800, 40}, {0, y}).addComponent<Slider>();
        s->fillColor = kGreen;
        s->handleColor = kBlue;
        return *s;
    }

    static bool near(const test::Rgb& c, const Color& want) {
        return std::abs(c.r - want.r * 255.0f) < 60 && std::abs(c.g - want.g * 255.0f) < 60 &&
               std::abs(c.b - want.b * 255.0f) < 60;
    }

    GameObject* root_ = nullptr;
};

// The slider spans x 240–1040 on the screen's middle row; its fill is green and its handle blue.
TEST_F(UiWidgetDrawing, ASliderFillsToItsValue) {
    Slider& s = slider("Volume", 0);
    s.setValue(0.25f);
    const Picture low = playOn(1.0 / 60.0);
    s.setValue(0.75f);
    const Picture high = playOn(1.0 / 60.0);
    EXPECT_TRUE(near(test::pixelAt(low, 300, 360), kGreen)) << "filled near the left end";
    EXPECT_FALSE(near(test::pixelAt(low, 640, 360), kGreen)) << "not yet half way";
    EXPECT_TRUE(near(test::pixelAt(low, 440, 360), kBlue)) << "the handle at a quarter";
    EXPECT_TRUE(near(test::pixelAt(high, 640, 360), kGreen));
    EXPECT_FALSE(near(test::pixelAt(high, 1000, 360), kGreen));
    EXPECT_TRUE(near(test::pixelAt(high, 840, 360), kBlue));

    s.interactable = false;
    const test::Rgb grey = test::pixelAt(playOn(1.0 / 60.0), 640, 360);
    EXPECT_LT(std::abs(grey.r - grey.g), 40) << "a slider that cannot be used is grey, as buttons are";
}

TEST_F(UiWidgetDrawing, SlidersSideBySideShareTheirDrawCalls) {
    slider("First", -100);
    playOn(1.0 / 60.0);
    const int one = render().lastFrame().drawCalls;
    slider("Second", 100);
    playOn(1.0 / 60.0);
    EXPECT_EQ(render().lastFrame().drawCalls, one);
}

TEST_F(UiWidgetDrawing, ASliderDraggedThroughTheWindowFollowsThePointer) {
    Slider& s = slider("Volume", 0);
    pushMouseButton(true, 340, 360);
    pumpEvents();
    EXPECT_NEAR(s.value, 0.125f, 0.01f);
    pushMouseMotion(840, 380, 500, 20);
    pumpEvents();
    EXPECT_NEAR(s.value, 0.75f, 0.01f);
    pushMouseButton(false, 840, 380);
    pumpEvents();
    EXPECT_TRUE(near(test::pixelAt(playOn(1.0 / 60.0), 740, 360), kGreen));
}

TEST_F(UiWidgetDrawing, AToggleShowsItsMarkWhileOn) {
    Toggle* t = place(*root_, "Sound", {80, 80}, {0, 0}).addComponent<Toggle>();
    t->checkColor = kGreen;
    EXPECT_FALSE(near(test::pixelAt(playOn(1.0 / 60.0), 640, 360), kGreen));
    t->setIsOn(true);
    EXPECT_TRUE(near(test::pixelAt(playOn(1.0 / 60.0), 640, 360), kGreen));
}

// A 200 × 200 view at x 540–740, y 260–460 over content 600 tall, with red blocks 50 from its top, across
// its bottom edge, and wholly below it.
TEST_F(UiWidgetDrawing, ScrolledContentIsDrawnOnlyInsideItsView) {
    GameObject& view = place(*root_, "List", {200, 200}, {0, 0});
    ScrollView* scroll = view.addComponent<ScrollView>();
    GameObject& rows = place(view, "Rows", {200, 600}, {0, 300}, true);
    for (const auto& [name, top, height] :
         {std::tuple{"Top", 25.0f, 50.0f}, std::tuple{"Edge", 160.0f, 80.0f},
          std::tuple{"Below", 300.0f, 100.0f}}) {
        place(rows, name, {160, height}, {0, top + height / 2}, true).addComponent<Image>()->color = kRed;
    }
    const Picture first = playOn(1.0 / 60.0);
    EXPECT_TRUE(near(test::pixelAt(first, 640, 310), kRed)) << "inside the view";
    EXPECT_TRUE(near(test::pixelAt(first, 640, 440), kRed)) << "the edge block's part inside";
    EXPECT_FALSE(near(test::pixelAt(first, 640, 475), kRed)) << "the edge block's part outside";
    EXPECT_FALSE(near(test::pixelAt(first, 640, 610), kRed)) << "the block below";

    scroll->contentOffset.y = -300.0f;
    const Picture scrolled = playOn(1.0 / 60.0);
    EXPECT_TRUE(near(test::pixelAt(scrolled, 640, 310), kRed)) << "the block below, scrolled into view";
    EXPECT_FALSE(near(test::pixelAt(scrolled, 640, 160), kRed)) << "the edge block, scrolled out above";
    EXPECT_FALSE(near(test::pixelAt(scrolled, 640, 10), kRed)) << "the top block, off the screen's top";

    // The window's mouse wheel scrolls the view under the pointer, one notch at a time, and nothing beside
    // it.
    pushMouseWheel(640, 360, 2.0f);
    pushMouseWheel(900, 360, 5.0f);
    pumpEvents();
    EXPECT_FLOAT_EQ(scroll->contentOffset.y, -300.0f + 2.0f * UiPointer::kWheelStep);

    // Without the view the same places are red: the content lies there, unclipped and unscrolled.
    scroll->setEnabled(false);
    const Picture plain = playOn(1.0 / 60.0);
    EXPECT_TRUE(near(test::pixelAt(plain, 640, 475), kRed));
    EXPECT_TRUE(near(test::pixelAt(plain, 640, 610), kRed));
}

}  // namespace
}  // namespace fl
