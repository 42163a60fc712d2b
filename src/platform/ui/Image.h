#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeInfo.h"
#include "platform/math/Color.h"

namespace fl {

// An interface picture: a file under the assets' pictures folder, tinted and partly filled.
class Image : public Component {
public:
    static constexpr const char* kTypeName = "Image";
    static void describe(TypeBuilder<Image>& t) {
        t.field("picture", &Image::picture).field("color", &Image::color).field("fillAmount", &Image::fillAmount);
    }

    std::string picture;
    Color color;
    float fillAmount = 1.0f;

    void setFillAmount(float amount) { fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }
};

}  // namespace fl
