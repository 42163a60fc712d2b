#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/BoundingBox.h"

namespace fl {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

// Triangles on the CPU, ready to be uploaded. Seen from outside, each triangle's corners a, b, c give
// (b - a) × (c - a) along its outward normal.
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    BoundingBox bounds() const;
    // Appends a triangle with the normal of its face, from its own three corners.
    void addFlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
};

// Builds a mesh from scene data: positions and indices, three per triangle, shaded flat. An index out of
// range, a count that is not a multiple of three or a point that is not finite gives an error text and
// an empty mesh.
std::string meshFromTriangles(const std::vector<Vector3>& points, const std::vector<int>& triangles,
                              MeshGeometry& out);

}  // namespace fl
