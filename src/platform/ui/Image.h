#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/scene/TypeInfo.h"
#include "platform/world/Component.h"

namespace fl {

// An interface picture: a file under the assets' pictures folder, tinted and partly filled from the
// left. With no picture it is a plain rectangle of its colour. `border` keeps that many picture pixels
// of each edge unstretched (a nine-slice frame). Images catch pointer presses unless told not to, so a
// panel shields the buttons under it.
class Image : public Component {
  public:
    static constexpr const char* kTypeName = "Image";
    static void describe(TypeBuilder<Image>& t) {
        t.field("picture", &Image::picture)
            .field("color", &Image::color)
            .field("fillAmount", &Image::fillAmount)
            .field("border", &Image::border)
            .field("catchesPointer", &Image::catchesPointer);
    }

    std::string picture;
    Color color;
    float fillAmount = 1.0f;
    float border = 0.0f;
    bool catchesPointer = true;

    void setFillAmount(float amount) { fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
};

}  // namespace fl
