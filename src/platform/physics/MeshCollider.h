#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace fl {

// A fixed triangle mesh in the object's local space: every three `triangles` indices into `vertices`
// make one triangle. It has no inside: it collides with bodies and queries by its surface. Meshes are for
// level geometry; on a dynamic body one is left out with a log line.
class MeshCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "MeshCollider";
    static void describe(TypeBuilder<MeshCollider>& t);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    std::string shapeError() const override;
    bool containsPoint(const Vector3&) const override { return false; }
    void appendTriangles(TriangleSoup& soup) const override;
    // Vertices after the object's scale, relative to the collider's world centre: the form the physics
    // world keeps.
    std::vector<Vector3> scaledVertices() const;

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace fl
