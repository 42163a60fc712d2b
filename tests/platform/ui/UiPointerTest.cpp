// Drags and taps on sliders, toggles and scroll views, through the pointer the window feeds.
#include "platform/ui/UiPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTree.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

// What the widgets bound to it told it, in order.
class Heard : public Component {
  public:
    static constexpr const char* kTypeName = "Heard";
    static void describe(TypeBuilder<Heard>& t) {
        // These names are what the bindings in kPanel refer to. The Value and State bindings carry
        // no arg and are given the widget's new value, while each Click binding passes its own
        // arg, 1 for Near and 2 for Far.
        t.method("Value", &Heard::value).method("State", &Heard::state).method("Click", &Heard::click);
    }
    std::vector<float> values;
    std::vector<bool> states;
    std::vector<int> clicks;
    void value(float v) { values.push_back(v); }
    void state(bool on) { states.push_back(on); }
    void click(int which) { clicks.push_back(which); }
};

// At 1280 × 720: a volume slider spanning x 440–840 at y 140–180; a sound toggle at x 610–670,
// y 230–290; a 300 × 200 list view at x 490–790, y 410–610 whose content is 600 tall. In the content,
// the Near button lies in the view (x 540–740, y 420–500) and the Far one just below it (y 620–700).
constexpr const char* kPanel = R"({
  "name": "Settings",
  "objects": [
    {"name": "Canvas", "components": [{"type": "ScreenLayout", "referenceSize": [1280, 720]}, {"type": "Heard"}],
     "children": [
       {"name": "Volume", "components": [
          {"type": "RectLayout", "size": [400, 40], "offset": [0, -200]},
          {"type": "Slider", "value": 0.2,
           "onValueChanged": [{"target": "Canvas", "component": "Heard", "method": "Value"}]}]},
       {"name": "Sound", "components": [
          {"type": "RectLayout", "size": [60, 60], "offset": [0, -100]},
          {"type": "Toggle", "onValueChanged": [{"target": "Canvas", "component": "Heard", "method": "State"}]}]},
       {"name": "List", "components": [
          {"type": "RectLayout", "size": [300, 200], "offset": [0, 150]}, {"type": "Image"},
          {"type": "ScrollView", "content": "Canvas/List/Rows"}],
        "children": [
          {"name": "Rows", "components": [
             {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 600]}],
           "children": [
             {"name": "Near", "components": [
                {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "size": [200, 80],
                 "offset": [0, 50]},
                {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Canvas", "component": "Heard", "method": "Click", "arg": 1}]}]},
             {"name": "Far", "components": [
                {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "size": [200, 80],
                 "offset": [0, 250]},
                {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Canvas", "component": "Heard", "method": "Click", "arg": 2}]}]}
           ]}
        ]}
     ]}
  ]
})";

// Loads kPanel and drives one UiPointer through it. All positions are screen pixels for the size
// in screen_, and what the widgets report collects in the canvas's Heard component for the length
// of a test.
class UiPointerFixture : public ::testing::Test {
  protected:
    // Heard has to be registered before the load, because the scene names it as a component type.
    UiPointerFixture() : engine_({{0, kPanel}}, [](ComponentRegistry& r) { r.add<Heard>(); }) {
        EXPECT_FALSE(engine_->loadSceneNow(0));
    }

    Heard& heard() { return *engine_->world().find("Canvas")->getComponent<Heard>(); }
    template <class C>
    C& widget(const char* path) {
        // Inactive objects are found too, so a test can still read a widget after hiding it. Path
        // and component must exist, as both results are dereferenced unchecked.
        return *engine_->world().findIncludingInactive(path)->getComponent<C>();
    }
    Slider& volume() { return widget<Slider>("Canvas/Volume"); }
    Toggle& sound() { return widget<Toggle>("Canvas/Sound"); }
    ScrollView& list() { return widget<ScrollView>("Canvas/List"); }

    // A press along the points: down at the first, moves through the rest, up at the last.
    bool drag(const std::vector<Vector2>& path) {
        // The path needs at least one point. The last point is visited by a move and then by the
        // release, while a path of one point is a press and release with no move between, which is
        // how tap() uses it. The result is what up() returns.
        pointer_.down(engine_->world(), screen_, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            pointer_.move(engine_->world(), screen_, path[i]);
        }
        return pointer_.up(engine_->world(), screen_, path.back());
    }
    bool tap(const Vector2& at) { return drag({at}); }
    // A static query that leaves pointer_ untouched, so it can be asked at any time without
    // starting a press.
    bool takes(const Vector2& at) { return UiPointer::takes(engine_->world(), screen_, at); }
    Rect rectOf(const char* path) {
        const GameObject* object = engine_->world().find(path);
        // Gives the rectangle in screen pixels with scrolling applied, from a tree built for the
        // current screen_.
        for (const UiElement& e : UiTree::build(engine_->world(), screen_)) {
            if (e.object == object) {
                return e.rect;
            }
        }
        ADD_FAILURE() << path << " is not laid out";
        return {};
    }

    test::TestEngine engine_;
    UiPointer pointer_;
    // Tests may replace this to lay the same scene out on another screen.
    Vector2 screen_{1280, 720};
};

TEST_F(UiPointerFixture, EveryControlTakesAPressAndPlainSpaceDoesNot) {
    EXPECT_TRUE(takes({640, 160})) << "slider";
    EXPECT_TRUE(takes({640, 260})) << "toggle";
    // This point is inside the view but left of the Near button, which begins at x 540, so the
    // scroll view itself takes the press.
    EXPECT_TRUE(takes({500, 600})) << "scroll view";
    EXPECT_TRUE(takes({640, 460})) << "button in the scroll view";
    EXPECT_FALSE(takes({100, 100}));
    volume().interactable = false;
    sound().interactable = false;
    EXPECT_FALSE(takes({640, 160}));
    EXPECT_FALSE(takes({640, 260}));
}

TEST_F(UiPointerFixture, ASliderFollowsThePointerFromThePressUntilRelease) {
    struct Case {
        const char* what;
        float toX;
        bool wholeNumbers;
        float expected;
    };
    // The track runs from x 440 to 840, so the value is (x - 440) / 400 of the range, held between
    // 0 and 1. For example, 540 gives 100 / 400 = 0.25, and 588 gives 148 / 400 = 0.37, which is
    // 3.7 of 10 and rounds to 4.
    const Case cases[] = {
        {"left edge", 440, false, 0.0f},
        {"a quarter", 540, false, 0.25f},
        {"middle", 640, false, 0.5f},
        {"past the right edge", 1200, false, 1.0f},
        {"past the left edge", 10, false, 0.0f},
        {"3.7 of 10 rounds up", 588, true, 4.0f},
        {"3.2 of 10 rounds down", 568, true, 3.0f},
    };
    for (const Case& c : cases) {
        volume().wholeNumbers = c.wholeNumbers;
        volume().maxValue = c.wholeNumbers ? 10.0f : 1.0f;
        // Every case starts from 0, so a value left by the case before cannot pass for this one's
        // result.
        volume().setValueWithoutNotify(0.0f);
        // Pressed on the track, then carried off it, even above and below it.
        drag({{700, 160}, {c.toX, 400}, {c.toX, 20}, {c.toX, 160}});
        EXPECT_FLOAT_EQ(volume().value, c.expected) << c.what;
    }
}

TEST_F(UiPointerFixture, APressJumpsTheSliderAndListenersHearEachChangeOnce) {
    // Pressing at x 640 gives (640 - 440) / 400 = 0.5, a change from the scene's 0.2, so the press
    // alone already notifies.
    pointer_.down(engine_->world(), screen_, {640, 170});
    EXPECT_EQ(pointer_.dragging(), &volume());
    EXPECT_EQ(heard().values, std::vector<float>{0.5f}) << "jumped to the press";
    // Only y differs here, so the value stays 0.5 and no second notification is sent.
    pointer_.move(engine_->world(), screen_, {640, 150});
    EXPECT_EQ(heard().values.size(), 1u) << "moving along the same value tells nobody";
    pointer_.move(engine_->world(), screen_, {740, 150});
    pointer_.up(engine_->world(), screen_, {740, 150});
    // The release comes at the same x as the last move, so it adds no third entry after 0.75.
    EXPECT_EQ(heard().values, (std::vector<float>{0.5f, 0.75f}));
    pointer_.move(engine_->world(), screen_, {440, 150});
    EXPECT_FLOAT_EQ(volume().value, 0.75f) << "released: moves no longer reach it";
    EXPECT_EQ(pointer_.dragging(), nullptr);
}

TEST_F(UiPointerFixture, ASliderThatCannotBeUsedIgnoresPressesAndDrags) {
    volume().interactable = false;
    drag({{640, 160}, {800, 160}});
    EXPECT_FLOAT_EQ(volume().value, 0.2f);

    volume().interactable = true;
    // The press sets 0.5 while the slider is usable. The move to x 800 would give 0.9, so a value
    // still at 0.5 shows that usability is checked during the drag and not just at the press.
    pointer_.down(engine_->world(), screen_, {640, 160});
    volume().interactable = false;
    pointer_.move(engine_->world(), screen_, {800, 160});
    EXPECT_FLOAT_EQ(volume().value, 0.5f) << "turned off in mid-drag";
    // The component is disabled before interactable is turned back on, so the slider is never
    // usable in between and the disabled component alone has to stop the next move.
    volume().setEnabled(false);
    volume().interactable = true;
    pointer_.move(engine_->world(), screen_, {800, 160});
    EXPECT_FLOAT_EQ(volume().value, 0.5f) << "its component disabled";
    // The one entry is the 0.5 from the accepted press; neither the refused presses nor the
    // refused moves told anyone.
    EXPECT_EQ(heard().values.size(), 1u);
}

TEST_F(UiPointerFixture, ATapFlipsAToggleAndTellsItsState) {
    EXPECT_TRUE(tap({640, 260}));
    EXPECT_TRUE(sound().isOn);
    // Near the toggle's bottom left corner, which is at (610, 290), so the whole square reacts and
    // not just its middle.
    EXPECT_TRUE(tap({615, 285}));
    EXPECT_FALSE(sound().isOn);
    EXPECT_EQ(heard().states, (std::vector<bool>{true, false}));

    // The toggle is turned on silently first, so the setIsOn(true) that follows changes nothing
    // and must stay silent.
    sound().setIsOnWithoutNotify(true);
    sound().setIsOn(true);
    EXPECT_EQ(heard().states.size(), 2u) << "no change, no word";
}

TEST_F(UiPointerFixture, AToggleIsNotFlippedByAPressThatLeavesItOrCannotUseIt) {
    EXPECT_FALSE(drag({{640, 260}, {640, 400}})) << "left before release";
    // The press has to begin on the toggle: being over it at the release is not enough.
    EXPECT_FALSE(drag({{100, 100}, {640, 260}})) << "came onto it already held";
    sound().interactable = false;
    EXPECT_FALSE(tap({640, 260}));
    EXPECT_FALSE(sound().isOn);
    EXPECT_TRUE(heard().states.empty());
}

TEST_F(UiPointerFixture, DraggingAScrollViewMovesItsContentAndStopsAtBothEnds) {
    // Screen pixels convert to reference pixels: the same drags on a screen twice as large move the
    // content the same distance in the layout.
    for (const Vector2 screen : {Vector2{1280, 720}, Vector2{2560, 1440}}) {
        screen_ = screen;
        const float s = screen.x / 1280.0f;
        // The offset is cleared for each screen size, so both rounds start from the top of the
        // list.
        list().contentOffset = {};
        // The drag goes from y 600 to 450, which is -150 in reference pixels. On the double-size
        // screen it covers 300 pixels and is divided back to the same -150. The 30 pixels sideways
        // are ignored. All drags here start at x 500, left of the buttons.
        drag({Vector2{500, 600} * s, Vector2{500, 560} * s, Vector2{530, 450} * s});
        EXPECT_FLOAT_EQ(list().contentOffset.y, -150.0f);
        EXPECT_FLOAT_EQ(list().contentOffset.x, 0.0f) << "the list scrolls only up and down";
        EXPECT_NEAR(rectOf("Canvas/List/Rows/Near").y, (420.0f - 150.0f) * s, 0.01f);

        // This drag asks for another -550, but the offset stops at -400: content of 600 less a
        // view of 200.
        drag({Vector2{500, 600} * s, Vector2{500, 100} * s, Vector2{500, 50} * s});
        EXPECT_FLOAT_EQ(list().contentOffset.y, -400.0f) << "the content's bottom meets the view's";
        // Moving back by 280 from -400 gives -120. Had the overshoot been remembered, the offset
        // would have started from -700 and the content would still be stuck at the far end.
        drag({Vector2{500, 420} * s, Vector2{500, 700} * s});
        EXPECT_FLOAT_EQ(list().contentOffset.y, -120.0f) << "no slack left from the far end";
        // From -120 a move of 290 would reach 170, so it is held at 0.
        drag({Vector2{500, 420} * s, Vector2{500, 710} * s});
        EXPECT_FLOAT_EQ(list().contentOffset.y, 0.0f) << "the content's top meets the view's";
    }
}

TEST_F(UiPointerFixture, AMouseWheelScrollsTheViewUnderThePointer) {
    EXPECT_TRUE(UiPointer::wheel(engine_->world(), screen_, {640, 460}, -3.0f)) << "over a button in it";
    // A negative wheel amount moves the content up. The exact product holds as long as three steps
    // stay within the scroll limit of 400, so a much larger kWheelStep would need a smaller amount
    // here.
    EXPECT_FLOAT_EQ(list().contentOffset.y, -3.0f * UiPointer::kWheelStep);
    EXPECT_TRUE(UiPointer::wheel(engine_->world(), screen_, {500, 600}, 10.0f));
    EXPECT_FLOAT_EQ(list().contentOffset.y, 0.0f) << "no further than the content's start";
    EXPECT_FALSE(UiPointer::wheel(engine_->world(), screen_, {640, 160}, 1.0f)) << "over the slider";
    // The Far button is laid out at this point, but the view ends at y 610, so the wheel finds no
    // view to scroll.
    EXPECT_FALSE(UiPointer::wheel(engine_->world(), screen_, {640, 660}, 1.0f)) << "below the view";
}

TEST_F(UiPointerFixture, ContentThatFitsItsViewDoesNotScroll) {
    // Content of 150 in a view of 200 leaves nothing to scroll, so the drag of 200 pixels has to
    // leave the offset at 0.
    engine_->world().find("Canvas/List/Rows")->getComponent<RectLayout>()->size.y = 150.0f;
    drag({{500, 600}, {500, 400}});
    EXPECT_FLOAT_EQ(list().contentOffset.y, 0.0f);
}

TEST_F(UiPointerFixture, APressOnAButtonThatDragsScrollsInsteadOfClicking) {
    // The press lands on a button inside a scroll view, so it may become either a click or a
    // scroll. Until it moves far enough the button counts as held.
    pointer_.down(engine_->world(), screen_, {640, 460});
    EXPECT_EQ(pointer_.held(), &widget<Button>("Canvas/List/Rows/Near"));
    pointer_.move(engine_->world(), screen_, {640, 440});
    EXPECT_EQ(pointer_.held(), nullptr) << "past the threshold it no longer shows pressed";
    EXPECT_TRUE(pointer_.scrolling());
    EXPECT_FALSE(pointer_.up(engine_->world(), screen_, {640, 440}));
    // All 20 pixels count, including those travelled before the threshold was passed, so the
    // content does not lag behind the pointer.
    EXPECT_FLOAT_EQ(list().contentOffset.y, -20.0f) << "the content kept up with the whole drag";
    EXPECT_TRUE(heard().clicks.empty());

    // Lifted back over where it started: still a scroll.
    EXPECT_FALSE(drag({{640, 440}, {640, 400}, {640, 440}}));
    EXPECT_TRUE(heard().clicks.empty());
}

TEST_F(UiPointerFixture, AShortWobbleOnAButtonInAScrollViewStillClicks) {
    EXPECT_TRUE(drag({{640, 460}, {646, 466}, {643, 456}}));
    // The furthest point is 6 pixels right and 6 down from the press, still short of the
    // threshold, so the button gets its click and the content stays put.
    EXPECT_EQ(heard().clicks, std::vector<int>{1});
    EXPECT_FLOAT_EQ(list().contentOffset.y, 0.0f);
}

TEST_F(UiPointerFixture, ContentOutsideTheViewTakesNoPress) {
    // The Far button is laid out just below the view.
    EXPECT_NEAR(rectOf("Canvas/List/Rows/Far").y, 620.0f, 0.01f);
    // The point is in the middle of the Far button, y 620 to 700, but outside the view's y 410 to
    // 610, and the view decides.
    EXPECT_FALSE(takes({640, 660}));
    EXPECT_FALSE(tap({640, 660}));
    EXPECT_EQ(UiHitTest::at(UiTree::build(engine_->world(), screen_), {640, 660}).scrollView, nullptr);

    // Scrolled into view, it takes presses there.
    list().contentOffset.y = -200.0f;
    // An offset of -200 brings Far to y 420 to 500, where Near was before, while Near moves up out
    // of the view. The same point therefore now clicks 2.
    EXPECT_TRUE(tap({640, 460}));
    EXPECT_EQ(heard().clicks, std::vector<int>{2});
}

TEST_F(UiPointerFixture, ScrolledContentIsClippedToItsView) {
    // With this offset Near spans y 390 to 470 and Far y 590 to 670, so one crosses the view's top
    // edge at 410 and the other its bottom edge at 610.
    list().contentOffset.y = -30.0f;
    const GameObject* near = engine_->world().find("Canvas/List/Rows/Near");
    const GameObject* far = engine_->world().find("Canvas/List/Rows/Far");
    std::vector<std::string> clipped;
    for (const UiElement& e : UiTree::build(engine_->world(), screen_)) {
        if (e.clipped) {
            clipped.push_back(e.object->name());
            EXPECT_EQ(e.clip, (Rect{490, 410, 300, 200})) << "the view's rectangle";
        }
        if (e.object == near || e.object == far) {
            EXPECT_NEAR(e.rect.y, (e.object == near ? 420.0f : 620.0f) - 30.0f, 0.01f);
        }
        if (e.scrollView != nullptr) {
            // scrollContent keeps its y of 410 although the content is scrolled by -30, so it can
            // serve as the fixed base for the scroll limits.
            EXPECT_EQ(e.scrollContent, (Rect{490, 410, 300, 600})) << "the content before scrolling";
        }
    }
    // The names are gathered in the order of the tree, so Near has to come before Far.
    EXPECT_EQ(clipped, (std::vector<std::string>{"Near", "Far"})) << "the view itself is not clipped";
}

TEST_F(UiPointerFixture, AControlThatGoesAwayInMidPressIsForgotten) {
    pointer_.down(engine_->world(), screen_, {640, 160});
    engine_->world().destroy(*engine_->world().find("Canvas/Volume"));
    engine_->frame(1.0f / 60.0f);
    EXPECT_EQ(pointer_.dragging(), nullptr);
    // Moving and releasing after the slider is gone must do no harm, and the release must not
    // count as a press.
    pointer_.move(engine_->world(), screen_, {700, 160});
    EXPECT_FALSE(pointer_.up(engine_->world(), screen_, {700, 160}));

    pointer_.down(engine_->world(), screen_, {500, 600});
    // This time the control is hidden and not destroyed: the object still exists, but the move of
    // 300 pixels must not reach it. list() can still read the offset because its lookup includes
    // inactive objects.
    engine_->world().find("Canvas/List")->setActive(false);
    pointer_.move(engine_->world(), screen_, {500, 300});
    EXPECT_FALSE(pointer_.up(engine_->world(), screen_, {500, 300}));
    EXPECT_FLOAT_EQ(list().contentOffset.y, 0.0f) << "a hidden view does not scroll";
}

}  // namespace
}  // namespace fl
