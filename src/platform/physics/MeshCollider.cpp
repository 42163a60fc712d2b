/*
 * Holds a triangle mesh, checks it and hands it out in two forms. scaledVertices() applies the
 * object's scale alone, while appendTriangles() sends each vertex through the whole transform into
 * a soup shared with other geometry. An empty string from shapeError() means the mesh passed its
 * checks.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/physics/StaticGeometry.h"
#include "platform/world/Transform.h"

namespace fl {

namespace {
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describeCollider(t);
    t.field("vertices", &MeshCollider::vertices_).field("triangles", &MeshCollider::triangles_);
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    // Comes after both arrays are replaced, so that indices and vertices match when the change is
    // announced.
    shapeChanged();
}

std::string MeshCollider::shapeError() const {
    if (triangles_.empty() || triangles_.size() % 3 != 0) {
        return "mesh needs a whole number of triangles (" + std::to_string(triangles_.size()) +
               " indices given)";
    }
    for (const int i : triangles_) {
        // An index equal to the vertex count is already outside: 4 vertices allow 0 to 3.
        if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size()) {
            return "mesh index " + std::to_string(i) + " is outside its " + std::to_string(vertices_.size()) +
                   " vertices";
        }
    }
    for (const Vector3& v : vertices_) {
        if (!finite(v)) {
            return "mesh has a vertex that is not a number";
        }
    }
    return {};
}

std::vector<Vector3> MeshCollider::scaledVertices() const {
    const Vector3 scale = transform().lossyScale();
    std::vector<Vector3> out;
    out.reserve(vertices_.size());
    for (const Vector3& v : vertices_) {
        out.push_back(v.scaled(scale));
    }
    return out;
}

void MeshCollider::appendTriangles(TriangleSoup& soup) const {
    if (!hasValidShape()) {
        return;
    }
    // Taken before the vertices are added: with 8 already in the soup, this mesh's index 2 becomes
    // 10.
    const int base = static_cast<int>(soup.vertices.size());
    for (const Vector3& v : vertices_) {
        soup.vertices.push_back(transform().transformPoint(v + center()));
    }
    for (const int i : triangles_) {
        soup.indices.push_back(base + i);
    }
}

}  // namespace fl
