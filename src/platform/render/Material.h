#pragma once

#include <string>
#include <tuple>

#include "platform/RecordFields.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Field.h"

namespace fl {

// How a surface looks: a colour multiplied by an optional picture from the assets' pictures folder,
// repeated `tiling` times across the mesh. Unlit surfaces ignore the light (signs, flashes).
struct Material {
    Color color;
    std::string texture;
    Vector2 tiling{1.0f, 1.0f};
    bool unlit = false;

    static auto recordFields() {
        return std::make_tuple(
            recordField("color", &Material::color), recordField("texture", &Material::texture),
            recordField("tiling", &Material::tiling), recordField("unlit", &Material::unlit));
    }
};

}  // namespace fl
