/*
 * Turns the world's object trees into a flat list of placed elements. build picks and sorts the
 * roots and works out each tree's scale; visit then goes down depth first, placing an object in
 * its parent's rectangle, scaling it about its pivot and handing the result to its children. Clip
 * and scroll shift travel down as arguments too, so no state is kept between calls. An element is
 * pushed before its children, which gives the drawing order.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMath.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/world/GameObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

namespace fl {

namespace {

struct Clip {
    bool on = false;
    Rect rect;
};

// Rectangles that do not meet give a width or height of zero, not a negative one: x from 0 to 100
// against 150 to 200 gives x 150, width 0.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect placeIn(const GameObject& object, const Rect& parent, float scale) {
    const RectLayout* layout = object.getComponent<RectLayout>();
    return layout != nullptr && layout->enabled() ? layout::place(parent, *layout, scale) : parent;
}

// An object's scale grows or shrinks its rectangle about its pivot (the middle without a layout).
Rect scaledAboutPivot(const GameObject& object, const Rect& r, const Vector3& size) {
    if (size.x == 1.0f && size.y == 1.0f) {
        return r;
    }
    const RectLayout* layout = object.getComponent<RectLayout>();
    const Vector2 pivot = layout != nullptr && layout->enabled() ? layout->pivot : Vector2{0.5f, 0.5f};
    // With x 100, width 200, pivot 0.5 and size 2, the pivot lies at 200 and the result starts at
    // 0 and is 400 wide.
    const float px = r.x + r.width * pivot.x;
    const float py = r.y + r.height * pivot.y;
    return {px - (px - r.x) * size.x, py - (py - r.y) * size.y, r.width * size.x, r.height * size.y};
}

template <class C>
C* shown(const GameObject& object) {
    C* c = object.getComponent<C>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

UiElement describe(GameObject& object, const Rect& rect, float scale, const Clip& clip) {
    UiElement e;
    e.object = &object;
    e.rect = rect;
    e.scale = scale;
    e.image = shown<Image>(object);
    e.text = shown<Text>(object);
    e.button = shown<Button>(object);
    e.slider = shown<Slider>(object);
    e.toggle = shown<Toggle>(object);
    e.scrollView = shown<ScrollView>(object);
    e.clipped = clip.on;
    e.clip = clip.rect;
    return e;
}

bool listed(const UiElement& e) {
    return e.image != nullptr || e.text != nullptr || e.button != nullptr || e.slider != nullptr ||
           e.toggle != nullptr || e.scrollView != nullptr;
}

// `shift` moves the object from where its layout puts it: a scroll view's content.
void visit(GameObject& object, const Rect& parent, float scale, const Clip& clip, const Vector2& shift,
           std::vector<UiElement>& out) {
    if (!object.activeSelf() || object.isPendingDestroy()) {
        return;
    }
    const Vector3& size = object.transform().localScale();
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return;  // scaled to nothing: neither drawn nor pressable, its children with it
    }
    const Rect placed = scaledAboutPivot(object, placeIn(object, parent, scale), size);
    // The object's own layout used the incoming scale; its element and its children get the
    // product. Uneven sizes count by the smaller: 2 by 0.5 halves the scale.
    scale *= std::min(size.x, size.y);
    UiElement e =
        describe(object, {placed.x + shift.x, placed.y + shift.y, placed.width, placed.height}, scale, clip);
    Clip inner = clip;
    const GameObject* content = nullptr;
    Vector2 contentShift;
    if (e.scrollView != nullptr) {
        // The view's own element keeps the clip from outside; its children get that clip cut down
        // by the view, so nested views can only narrow it.
        inner = {true, clip.on ? intersect(clip.rect, e.rect) : e.rect};
        content = e.scrollView->contentObject();
        if (content != nullptr) {
            // The same placement the content's own visit starts from, needed early because the
            // shift is worked out from it.
            e.scrollContent = placeIn(*content, e.rect, scale);
            contentShift = e.scrollView->shownShift(e.rect, e.scrollContent, scale);
        }
    }
    if (listed(e)) {
        out.push_back(e);
    }
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        // Only a direct child that is the content is shifted; its descendants follow because they
        // are laid out inside its moved rectangle.
        visit(c, e.rect, scale, inner, &c == content ? contentShift : Vector2{}, out);
    }
}

}  // namespace

std::vector<UiElement> UiTree::build(const World& world, const Vector2& screen) {
    struct Root {
        GameObject* object;
        const ScreenLayout* layout;
    };
    std::vector<Root> roots;
    for (GameObject* root : world.roots()) {
        if (root->activeSelf() && !root->isTemplate() && !root->isPendingDestroy()) {
            roots.push_back({root, root->getComponent<ScreenLayout>()});
        }
    }
    // Stable, so roots of equal order keep the world's order; a root without a ScreenLayout counts
    // as order 0.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return (a.layout != nullptr ? a.layout->order : 0) < (b.layout != nullptr ? b.layout->order : 0);
    });
    const ScreenLayout defaults;
    const Rect full{0.0f, 0.0f, screen.x, screen.y};
    std::vector<UiElement> out;
    for (const Root& r : roots) {
        const ScreenLayout& s = r.layout != nullptr ? *r.layout : defaults;
        const float scale = s.fitInside ? layout::fitScale(screen, s.referenceSize)
                                        : layout::screenScale(screen, s.referenceSize, s.match);
        visit(*r.object, full, scale, {}, {}, out);
    }
    return out;
}

}  // namespace fl
