/*
 * Checks which button a point on the screen reaches, and how a press and its release become a
 * click. Each test loads the menu below into an engine of its own. Points are looked up through
 * at(), which builds the interface tree anew from the world, so a change made one line earlier
 * already counts. Taps go through a UiPointer instead, which holds the pressed button until the
 * release, and Clicks records what the button's binding sends.
 */
#include "platform/ui/UiHitTest.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiTree.h"
#include "platform/world/Transform.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// Counts the clicks of the buttons bound to it, by the number each binding passes.
class Clicks : public Component {
  public:
    static constexpr const char* kTypeName = "Clicks";
    // The binding in kMenu names its method as text, so "Click" has to match the "method" entry
    // there; the entry's "arg" arrives as `which`.
    static void describe(TypeBuilder<Clicks>& t) { t.method("Click", &Clicks::click); }
    std::vector<int> heard;
    void click(int which) { heard.push_back(which); }
};

// A menu at the reference size: a Play button in the middle of the screen with a label, an Options button
// at the bottom left, and a dialog panel that covers the right half when shown.
constexpr const char* kMenu = R"({
  "name": "Menu",
  "objects": [
    {"name": "Canvas", "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720]}, {"type": "Clicks"}],
     "children": [
       {"name": "Play", "components": [
          {"type": "RectLayout", "size": [200, 80]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Canvas", "component": "Clicks", "method": "Click", "arg": 1}]}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "PLAY"}, {"type": "Image"}]}]},
       {"name": "Options", "components": [
          {"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [160, 60],
           "offset": [20, -20]},
          {"type": "Image"}, {"type": "Button"}]},
       {"name": "Dialog", "active": false, "components": [
          {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0]}, {"type": "Image"}],
        "children": [{"name": "Close", "components": [
          {"type": "RectLayout", "size": [100, 50]}, {"type": "Image"}, {"type": "Button"}]}]},
       {"name": "Glow", "components": [
          {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
          {"type": "Image", "catchesPointer": false}]}
     ]}
  ]
})";

class UiHitTestFixture : public ::testing::Test {
  protected:
    // Clicks is registered while the engine is built, before the scene that names it is loaded.
    // The load returns something false when it succeeds.
    UiHitTestFixture() : engine_({{0, kMenu}}, [](ComponentRegistry& r) { r.add<Clicks>(); }) {
        EXPECT_FALSE(engine_->loadSceneNow(0));
    }
    const std::vector<int>& clicks() {
        return engine_->world().find("Canvas")->getComponent<Clicks>()->heard;
    }

    // Inactive objects are searched too, so this also finds Close while the dialog is hidden. The
    // path has to name an existing object.
    Button* button(const char* path) {
        return engine_->world().findIncludingInactive(path)->getComponent<Button>();
    }
    // The default screen equals the canvas's reference size, so one layout unit is one pixel and
    // points can be worked out straight from kMenu.
    Button* at(float x, float y, Vector2 screen = {1280, 720}) {
        return UiHitTest::buttonAt(UiTree::build(engine_->world(), screen), {x, y});
    }

    test::TestEngine engine_;
};

TEST_F(UiHitTestFixture, APressReachesTheButtonUnderIt) {
    // Play covers x 540–740 and y 320–400. Glow comes later in the menu and fills the whole
    // screen, but with catchesPointer off it lets the press through.
    EXPECT_EQ(at(640, 360), button("Canvas/Play"));
    EXPECT_EQ(at(545, 325), button("Canvas/Play")) << "inside the top left corner";
    EXPECT_EQ(at(535, 360), nullptr) << "just left of it";
    // Options covers x 20–180 and y 640–700, its bottom edge 20 above the screen's.
    EXPECT_EQ(at(30, 690), button("Canvas/Options"));
    EXPECT_EQ(at(200, 200), nullptr) << "nothing there";
}

TEST_F(UiHitTestFixture, TheLayoutFollowsTheScreen) {
    // At twice the size everything doubles; on a 19.5:9 phone the corner button keeps to its corner.
    EXPECT_EQ(at(1280, 720, {2560, 1440}), button("Canvas/Play"));
    // For a match factor from 0 to 1 the scale lies between 1080 / 720 = 1.5 and 2340 / 1280 =
    // 1.83. The button's bottom edge is then between y 1043 and 1050, which leaves 1000 inside and
    // 1060 below.
    EXPECT_EQ(at(60, 1000, {2340, 1080}), button("Canvas/Options"));
    EXPECT_EQ(at(60, 1060, {2340, 1080}), nullptr) << "below it: its margin scaled too";
    EXPECT_EQ(at(1170, 540, {2340, 1080}), button("Canvas/Play"));
}

TEST_F(UiHitTestFixture, WhatIsInFrontDecides) {
    engine_->world().findIncludingInactive("Canvas/Dialog")->setActive(true);
    EXPECT_EQ(at(700, 100), nullptr) << "the dialog's panel shields what is behind it";
    EXPECT_EQ(at(960, 360), button("Canvas/Dialog/Close"));
    // The panel starts at x 640, so the strip of Play from 540 to 640 stays uncovered.
    EXPECT_EQ(at(600, 360), button("Canvas/Play")) << "the left part of Play is still open";
}

TEST_F(UiHitTestFixture, DisabledAndHiddenButtonsTakeNoPress) {
    // Each switch is put back before the next is tried, so that a single cause explains each null.
    button("Canvas/Play")->interactable = false;
    EXPECT_EQ(at(640, 360), nullptr);
    button("Canvas/Play")->interactable = true;
    button("Canvas/Play")->setEnabled(false);
    EXPECT_EQ(at(640, 360), nullptr);
    button("Canvas/Play")->setEnabled(true);
    engine_->world().find("Canvas/Play")->setActive(false);
    EXPECT_EQ(at(640, 360), nullptr);
}

// An object's scale grows its rectangle about its pivot, children with it; scaled to nothing it is gone.
TEST_F(UiHitTestFixture, AScaledObjectTakesPressesWhereItIsDrawn) {
    Transform& options = engine_->world().find("Canvas/Options")->transform();
    // The pivot stays at (20, 700) while 160 × 60 becomes 320 × 120, so the button covers x 20–340
    // and y 580–700.
    options.setLocalScale({2.0f, 2.0f, 1.0f});  // pivot at its bottom left: it grows up and right
    EXPECT_EQ(at(330, 600), button("Canvas/Options"));
    EXPECT_EQ(at(30, 590), button("Canvas/Options"));
    EXPECT_EQ(at(350, 690), nullptr) << "twice as wide, not more";
    options.setLocalScale({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(at(30, 690), nullptr);
    // This calls press() directly, with no hit test before it: the button itself has to refuse.
    EXPECT_FALSE(button("Canvas/Options")->press()) << "a button scaled to nothing is not there to tap";
    Transform& play = engine_->world().find("Canvas/Play")->transform();
    // Play shrinks to x 590–690 and y 340–380.
    play.setLocalScale({0.5f, 0.5f, 1.0f});  // about its middle
    EXPECT_EQ(at(640, 360), button("Canvas/Play"));
    EXPECT_EQ(at(560, 360), nullptr) << "the left quarter is gone";
    // One axis at zero is enough to remove the object, even with the other at full size.
    play.setLocalScale({0.0f, 1.0f, 1.0f});
    EXPECT_EQ(at(640, 360), nullptr);
    const std::vector<UiElement> shown = UiTree::build(engine_->world(), {1280, 720});
    for (const UiElement& e : shown) {
        EXPECT_NE(e.object->name(), "Label") << "the children go with their parent";
    }
}

TEST_F(UiHitTestFixture, ATapPressesWhenItLiftsOverTheSameButton) {
    UiPointer pointer;
    const Vector2 screen{1280, 720};
    pointer.down(engine_->world(), screen, {640, 360});
    EXPECT_EQ(pointer.held(), button("Canvas/Play"));
    // The finger moved by 10 in both directions; what counts is that the same button is under it,
    // not the same point.
    EXPECT_TRUE(pointer.up(engine_->world(), screen, {650, 370}));
    EXPECT_EQ(clicks(), std::vector<int>{1});
    EXPECT_EQ(pointer.held(), nullptr);

    pointer.down(engine_->world(), screen, {640, 360});
    EXPECT_FALSE(pointer.up(engine_->world(), screen, {30, 690})) << "slid off onto another button";
    pointer.down(engine_->world(), screen, {200, 200});
    EXPECT_FALSE(pointer.up(engine_->world(), screen, {640, 360})) << "went down on nothing";
    // Still the single click from the first tap: neither failed release reached the binding.
    EXPECT_EQ(clicks(), std::vector<int>{1});
}

TEST_F(UiHitTestFixture, AHeldButtonThatGoesAwayIsForgotten) {
    UiPointer pointer;
    pointer.down(engine_->world(), {1280, 720}, {640, 360});
    engine_->world().destroy(*engine_->world().find("Canvas/Play"));
    // The held button is destroyed between press and release. After a frame the pointer has to
    // answer null instead of handing out an object that is gone.
    engine_->frame(1.0f / 60.0f);
    EXPECT_EQ(pointer.held(), nullptr);
    EXPECT_FALSE(pointer.up(engine_->world(), {1280, 720}, {640, 360}));
}

}  // namespace
}  // namespace fl
