#pragma once

#include <string>
#include <tuple>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Field.h"
#include "platform/scene/RecordFields.h"

namespace fl {

// How a surface looks: a colour multiplied by an optional picture from the assets' pictures folder,
// repeated `tiling` times across the mesh, or, with a `tileSize`, laid on in world metres so boxes of
// any size show the picture at the same scale. Unlit surfaces ignore the light (signs, flashes).
// Transparent ones blend by their alpha over what was drawn before and sit on the surface they touch
// (decals: marks, stains, scorch on a wall or the ground).
struct Material {
    Color color;
    std::string texture;
    Vector2 tiling{1.0f, 1.0f};
    float tileSize = 0.0f;
    bool unlit = false;
    bool transparent = false;

    static auto recordFields() {
        return std::make_tuple(
            recordField("color", &Material::color), recordField("texture", &Material::texture),
            recordField("tiling", &Material::tiling), recordField("tileSize", &Material::tileSize),
            recordField("unlit", &Material::unlit), recordField("transparent", &Material::transparent));
    }
};

}  // namespace fl
