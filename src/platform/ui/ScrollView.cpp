#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/world/GameObject.h"

namespace fl {

namespace {

// The shift along one axis that keeps the view covered: between aligning the content's far edge with
// the view's and aligning the near edges. Content that fits stays where its layout puts it, inside the
// view.
float limitShift(float shift, float viewMin, float viewSize, float contentMin, float contentSize) {
    const float alignNear = viewMin - contentMin;
    const float alignFar = viewMin + viewSize - (contentMin + contentSize);
    if (contentSize <= viewSize) {
        return std::clamp(0.0f, alignNear, alignFar);
    }
    return std::clamp(std::isfinite(shift) ? shift : 0.0f, alignFar, alignNear);
}

float usableScale(float scale) {
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

}  // namespace

GameObject* ScrollView::contentObject() const {
    const auto& children = transform().children();
    GameObject* named = content.get();
    if (named != nullptr && named->transform().parent() == &transform()) {
        return named;
    }
    return children.empty() ? nullptr : &children.front()->gameObject();
}

Vector2 ScrollView::limited(const Vector2& shift, const Rect& view, const Rect& laidOut) const {
    return {horizontal ? limitShift(shift.x, view.x, view.width, laidOut.x, laidOut.width) : 0.0f,
            vertical ? limitShift(shift.y, view.y, view.height, laidOut.y, laidOut.height) : 0.0f};
}

Vector2 ScrollView::shownShift(const Rect& view, const Rect& laidOut, float scale) const {
    return limited(contentOffset * usableScale(scale), view, laidOut);
}

void ScrollView::dragBy(const Vector2& delta, const Rect& view, const Rect& laidOut, float scale) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) {
        return;
    }
    const float s = usableScale(scale);
    const Vector2 to = limited(shownShift(view, laidOut, s) + delta, view, laidOut) * (1.0f / s);
    contentOffset = {horizontal ? to.x : contentOffset.x, vertical ? to.y : contentOffset.y};
}

}  // namespace fl
