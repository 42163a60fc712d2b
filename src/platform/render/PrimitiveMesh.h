#pragma once

#include <optional>
#include <string_view>

#include "platform/render/MeshGeometry.h"

namespace fl {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// The built-in meshes, a unit across and centred on the origin: a cube of side 1, a sphere of diameter 1,
// a cylinder of diameter 1 and height 1, a capsule of diameter 1 and height 2 (both along y), a plane of
// side 1 facing up and a quad of side 1 facing back (-z), towards a camera that looks along z.
MeshGeometry makePrimitive(PrimitiveShape shape);

// "box", "sphere", "capsule", "cylinder", "plane", "quad".
std::optional<PrimitiveShape> primitiveNamed(std::string_view name);

}  // namespace fl
