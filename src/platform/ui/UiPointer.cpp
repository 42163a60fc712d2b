/*
 * Follows one pointer from press to release and decides whether it is a tap, a slider drag or a
 * scroll. A press records its targets as handles, moves go to the slider or the scroll view, and a
 * release acts on the button or toggle still held. The element tree is built afresh whenever
 * rectangles or hits are needed, so layout changes during a press are taken into account.
 */
#include "platform/ui/UiPointer.h"

#include <cmath>

#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiTree.h"

namespace fl {

namespace {

template <class C>
const UiElement* elementOf(const std::vector<UiElement>& elements, C* UiElement::*member, const C* c) {
    // Elements lacking this kind of component hold null in that member, so searching for null
    // would wrongly match one of them.
    if (c == nullptr) {
        return nullptr;
    }
    for (const UiElement& e : elements) {
        if (e.*member == c) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

Slider* UiPointer::dragging() const {
    return slider_.get();
}

void UiPointer::cancel() {
    held_.reset();
    toggle_.reset();
    slider_.reset();
    scroll_.reset();
    scrolling_ = false;
}

void UiPointer::down(const World& world, const Vector2& screen, const Vector2& point) {
    const UiHit hit = UiHitTest::at(UiTree::build(world, screen), point);
    held_ = Handle<Button>(hit.button);
    toggle_ = Handle<Toggle>(hit.toggle);
    slider_ = Handle<Slider>(hit.slider);
    scroll_ = Handle<ScrollView>(hit.scrollView);
    pressedAt_ = point;
    lastAt_ = point;
    scale_ = hit.scale;
    // A press on the view itself scrolls at once; one on a control inside waits to see if it drags.
    scrolling_ =
        hit.scrollView != nullptr && hit.button == nullptr && hit.toggle == nullptr && hit.slider == nullptr;
    if (hit.slider != nullptr) {
        dragSlider(world, screen, point);
    }
}

void UiPointer::move(const World& world, const Vector2& screen, const Vector2& point) {
    // The slider comes first, so a slider inside a scroll view keeps the drag and the view stays
    // still.
    if (slider_.get() != nullptr) {
        dragSlider(world, screen, point);
    } else if (scroll_.get() != nullptr) {
        dragScroll(world, screen, point);
    }
}

bool UiPointer::up(const World& world, const Vector2& screen, const Vector2& point) {
    // The last stretch of movement counts too: if it passes the scroll threshold, the held button
    // and toggle are dropped and this release presses nothing.
    move(world, screen, point);
    Button* button = held_.get();
    Toggle* toggle = toggle_.get();
    // Clears the handles only after their targets are read, and before press or tap runs, so
    // listeners find the pointer already released.
    cancel();
    if (button == nullptr && toggle == nullptr) {
        return false;
    }
    // The release is tested against the current tree, and must land on the same control that took
    // the press.
    const UiHit hit = UiHitTest::at(UiTree::build(world, screen), point);
    if (button != nullptr) {
        return hit.button == button && button->press();
    }
    return hit.toggle == toggle && toggle->tap();
}

bool UiPointer::takes(const World& world, const Vector2& screen, const Vector2& point) {
    return UiHitTest::at(UiTree::build(world, screen), point).takesPress();
}

bool UiPointer::wheel(const World& world, const Vector2& screen, const Vector2& point, float notches) {
    const std::vector<UiElement> elements = UiTree::build(world, screen);
    ScrollView* view = UiHitTest::at(elements, point).scrollView;
    const UiElement* e = elementOf(elements, &UiElement::scrollView, view);
    if (e == nullptr) {
        return false;
    }
    const float distance = notches * kWheelStep * e->scale;
    // A view that scrolls both ways gets the vertical movement. At scale 2, one notch moves the
    // content 80 screen pixels.
    const Vector2 delta =
        view->horizontal && !view->vertical ? Vector2{distance, 0.0f} : Vector2{0.0f, distance};
    view->dragBy(delta, e->rect, e->scrollContent, e->scale);
    return true;
}

void UiPointer::dragSlider(const World& world, const Vector2& screen, const Vector2& point) {
    Slider* slider = slider_.get();
    const std::vector<UiElement> elements = UiTree::build(world, screen);
    if (const UiElement* e = elementOf(elements, &UiElement::slider, slider)) {
        slider->dragTo(e->rect, point.x);
    }
}

void UiPointer::dragScroll(const World& world, const Vector2& screen, const Vector2& point) {
    if (!scrolling_) {
        const Vector2 d = point - pressedAt_;
        // Measured from where the press began, so slow drift adds up. The threshold grows with the
        // tree's scale: at scale 2 it is 20 screen pixels.
        if (std::hypot(d.x, d.y) <= kScrollThreshold * scale_) {
            return;
        }
        scrolling_ = true;
        held_.reset();
        toggle_.reset();
    }
    ScrollView* view = scroll_.get();
    const std::vector<UiElement> elements = UiTree::build(world, screen);
    if (const UiElement* e = elementOf(elements, &UiElement::scrollView, view)) {
        // While the press was waiting, lastAt_ stayed at the starting point, so the first scroll
        // covers the whole distance travelled and the content catches up with the pointer.
        view->dragBy(point - lastAt_, e->rect, e->scrollContent, e->scale);
    }
    lastAt_ = point;
}

}  // namespace fl
