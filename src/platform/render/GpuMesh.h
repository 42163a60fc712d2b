#pragma once

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/MeshGeometry.h"

namespace fl {

// A mesh in GPU memory with a vertex array whose per-instance attributes read the shared instance
// buffer; each batch points them at its own slice of it.
class GpuMesh {
  public:
    GpuMesh(const MeshGeometry& data, GLuint instanceBuffer);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    const BoundingBox& bounds() const { return bounds_; }
    GLsizei indexCount() const { return indexCount_; }
    // Draws `count` instances starting at instance `first` of the instance buffer.
    void drawInstances(std::size_t first, std::size_t count) const;

  private:
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    GLsizei indexCount_ = 0;
    BoundingBox bounds_;
};

}  // namespace fl
