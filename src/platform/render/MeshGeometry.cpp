/*
 * Turns loose triangles into flat-shaded vertex and index lists and measures their extent. The
 * free function checks the whole input first, then hands each triple of corners to the append
 * method, which adds three fresh vertices. No corner is shared between faces, so each face keeps
 * its own normal.
 */
#include "platform/render/MeshGeometry.h"

#include <algorithm>
#include <cmath>

namespace fl {

BoundingBox MeshGeometry::bounds() const {
    if (vertices.empty()) {
        return {};
    }
    Vector3 lo = vertices.front().position;
    Vector3 hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    return BoundingBox::fromMinMax(lo, hi);
}

void MeshGeometry::addFlatTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1), so this triangle
    // faces -z; swapping b and c would turn it round.
    const Vector3 n = (b - a).cross(c - a).normalized();
    // Read before the vertices are pushed: with 6 already there, the new indices are 6, 7, 8.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n, 0.0f, 0.0f});
    vertices.push_back({b, n, 1.0f, 0.0f});
    vertices.push_back({c, n, 0.0f, 1.0f});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

std::string meshFromTriangles(const std::vector<Vector3>& points, const std::vector<int>& triangles,
                              MeshGeometry& out) {
    out = {};
    if (triangles.size() % 3 != 0) {
        return "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    }
    for (const Vector3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return "a vertex is not a finite point";
        }
    }
    // An empty list passes and gives an empty mesh without an error.
    for (const int i : triangles) {
        if (i < 0 || static_cast<std::size_t>(i) >= points.size()) {
            return "triangle index " + std::to_string(i) + " is outside the " +
                   std::to_string(points.size()) + " vertices";
        }
    }
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const auto at = [&](std::size_t k) { return points[static_cast<std::size_t>(triangles[t + k])]; };
        out.addFlatTriangle(at(0), at(1), at(2));
    }
    return {};
}

}  // namespace fl
