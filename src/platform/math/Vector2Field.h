#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Fields.h"

namespace fl {

// Written in scene files as [x, y].
template <>
struct FieldTraits<Vector2> {
    static void load(Vector2& v, const Json& j, FieldLoadContext&, const std::string& path) {
        detail::expectArray(j, 2, path);
        v = {detail::jsonNumber(j[0], path + "[0]"), detail::jsonNumber(j[1], path + "[1]")};
    }
    static void remap(Vector2&, const RemapFn&) {}
};

}  // namespace fl
