#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector2Field.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// Where an interface object sits inside its parent's rectangle. Fractions run from the parent's top
// left (0, 0) to its bottom right (1, 1). The anchors pin the object's edges to fractions of the parent;
// `size` adds to the anchored span and `offset` moves the pivot point, both in reference pixels that
// scale with the screen. The pivot is the fraction of the object's own rectangle that lands on the
// anchor point. With anchorMin = anchorMax the object keeps its size; with (0, 0) and (1, 1) it
// stretches with its parent. An object without one fills its parent.
class RectLayout : public Component {
  public:
    static constexpr const char* kTypeName = "RectLayout";
    static void describe(TypeBuilder<RectLayout>& t) {
        t.field("anchorMin", &RectLayout::anchorMin)
            .field("anchorMax", &RectLayout::anchorMax)
            .field("pivot", &RectLayout::pivot)
            .field("size", &RectLayout::size)
            .field("offset", &RectLayout::offset);
    }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100.0f, 100.0f};
    Vector2 offset;
};

}  // namespace fl
