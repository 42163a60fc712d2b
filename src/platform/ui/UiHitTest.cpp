/*
 * Finds what a press reaches by reading the element list backwards, since UiTree puts later,
 * topmost elements last. The first catching element under the point settles the result, and the
 * climb through its parents then collects a control and a scroll view.
 */
#include "platform/ui/UiHitTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// Text is not counted, so a press on a bare label passes through to whatever lies behind it.
bool catchesPress(const UiElement& e) {
    return e.button != nullptr || e.slider != nullptr || e.toggle != nullptr || e.scrollView != nullptr ||
           (e.image != nullptr && e.image->catchesPointer);
}

// Puts the object's control in `hit` if it can take a press; true when the object has a control at all.
bool takeControl(const GameObject& object, UiHit& hit) {
    Button* button = object.getComponent<Button>();
    Slider* slider = object.getComponent<Slider>();
    Toggle* toggle = object.getComponent<Toggle>();
    if (button != nullptr) {
        // A control that cannot take input leaves the hit empty, yet the function still returns
        // true. That ends the search, so the press does not go to a control further up.
        hit.button = button->enabled() && button->interactable ? button : nullptr;
    } else if (slider != nullptr) {
        hit.slider = slider->takesInput() ? slider : nullptr;
    } else if (toggle != nullptr) {
        hit.toggle = toggle->takesInput() ? toggle : nullptr;
    }
    return button != nullptr || slider != nullptr || toggle != nullptr;
}

}  // namespace

UiHit UiHitTest::at(const std::vector<UiElement>& elements, const Vector2& point) {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!catchesPress(*it) || !it->shownAt(point)) {
            continue;
        }
        UiHit hit;
        hit.scale = it->scale;
        bool controlFound = false;
        for (const Transform* t = &it->object->transform(); t != nullptr; t = t->parent()) {
            const GameObject& object = t->gameObject();
            controlFound = controlFound || takeControl(object, hit);
            if (ScrollView* view = object.getComponent<ScrollView>(); view != nullptr && view->enabled()) {
                // The climb stops at the nearest enabled view, after that object's own control was
                // considered. Controls above the view are therefore not reached from its content.
                hit.scrollView = view;
                break;
            }
        }
        // Returned even when nothing was found, which is how a plain panel shields the elements
        // behind it.
        return hit;
    }
    return {};
}

}  // namespace fl
