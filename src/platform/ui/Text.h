#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

// An interface text label, centred on its rectangle's height and wrapped at its width.
class Text : public Component {
  public:
    static constexpr const char* kTypeName = "Text";
    static void describe(TypeBuilder<Text>& t) {
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold);
    }

    std::string text;
    int fontSize = 24;
    Color color;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
};

}  // namespace fl
