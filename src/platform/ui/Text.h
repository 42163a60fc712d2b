#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeInfo.h"
#include "platform/math/Color.h"

namespace fl {

// An interface text label.
class Text : public Component {
public:
    static constexpr const char* kTypeName = "Text";
    static void describe(TypeBuilder<Text>& t) {
        t.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    }

    std::string text;
    int fontSize = 24;
    Color color;
};

}  // namespace fl
