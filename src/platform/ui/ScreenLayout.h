#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector2Field.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// On the root of an interface tree: the screen size the layout was made for, and how it scales on other
// screens. `match` 0 scales with the width, 1 with the height, values between blend the two (in log
// space), so a layout made at 16:9 keeps its proportions on a 19.5:9 phone. With `fitInside` the whole
// reference area stays on every screen instead (a 4:3 tablet, a 20:9 phone) and `match` is not used.
// Trees draw in rising `order`.
class ScreenLayout : public Component {
  public:
    static constexpr const char* kTypeName = "ScreenLayout";
    static void describe(TypeBuilder<ScreenLayout>& t) {
        t.field("referenceSize", &ScreenLayout::referenceSize)
            .field("match", &ScreenLayout::match)
            .field("fitInside", &ScreenLayout::fitInside)
            .field("order", &ScreenLayout::order);
    }

    Vector2 referenceSize{1280.0f, 720.0f};
    float match = 0.5f;
    bool fitInside = false;
    int order = 0;
};

}  // namespace fl
