#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Field.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"
#include "platform/world/Handle.h"

namespace fl {

// A window onto content larger than itself, such as a long list. Dragging inside the view moves the
// content along the allowed directions, never so far that an edge of the content comes inside the view;
// content that fits does not move. Everything under the view is drawn and pressable only within the
// view's rectangle. The content is the child `content` names, or the view's first child when that is
// unset or not a child of the view.
class ScrollView : public Component {
  public:
    static constexpr const char* kTypeName = "ScrollView";
    static void describe(TypeBuilder<ScrollView>& t) {
        t.field("content", &ScrollView::content)
            .field("horizontal", &ScrollView::horizontal)
            .field("vertical", &ScrollView::vertical)
            .field("contentOffset", &ScrollView::contentOffset);
    }

    Handle<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    // How far the content is moved from where its layout puts it, in reference pixels (x right, y down):
    // a list scrolled down has a negative y.
    Vector2 contentOffset;

    GameObject* contentObject() const;
    // The shift in screen pixels the content is shown with, for the view's rectangle and the content's as
    // laid out, both on screen.
    Vector2 shownShift(const Rect& view, const Rect& laidOut, float scale) const;
    // Moves the content with a drag of `delta` screen pixels, within the limits.
    void dragBy(const Vector2& delta, const Rect& view, const Rect& laidOut, float scale);

  private:
    Vector2 limited(const Vector2& shift, const Rect& view, const Rect& laidOut) const;
};

}  // namespace fl
