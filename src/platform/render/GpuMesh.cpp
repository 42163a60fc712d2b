/*
 * Puts a mesh into static buffers and records its layout in a vertex array. Attributes 0 to 2
 * advance per vertex; those from 3 on advance per instance and read a buffer shared with other
 * meshes. Drawing a batch moves only the instance pointers.
 */
#include "platform/render/GpuMesh.h"

#include "platform/render/DrawBatcher.h"

namespace fl {

namespace {

constexpr GLuint kFirstInstanceAttribute = 3;  // model matrix columns 3-6, colour 7, parameters 8
constexpr GLuint kInstanceAttributes = 6;

// The vertex array and the instance buffer must both be bound, as each pointer call records the
// buffer bound at that moment. For first instance 10 the base is 10 * 96 = 960 bytes, and the
// colour, the fifth group of four floats, starts at 960 + 64 = 1024.
void pointInstanceAttributes(std::size_t firstInstance) {
    const std::size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        const GLuint location = kFirstInstanceAttribute + i;
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    }
}

}  // namespace

GpuMesh::GpuMesh(const MeshGeometry& data, GLuint instanceBuffer)
    : instanceBuffer_(instanceBuffer),
      indexCount_(static_cast<GLsizei>(data.indices.size())),
      bounds_(data.bounds()) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // Two floats are read from u on, so v has to follow it directly in MeshVertex.
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, u)));
    // The vertex array remembers this binding, which is why drawInstances never binds the index
    // buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        // A divisor of 1 moves to the next value once per instance instead of once per vertex.
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    pointInstanceAttributes(0);
    glBindVertexArray(0);
}

// The instance buffer is not owned here and is left alone.
GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GpuMesh::drawInstances(std::size_t first, std::size_t count) const {
    if (count == 0 || indexCount_ == 0) {
        return;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The slice is chosen through the pointers because OpenGL 3.3 and ES 3.0 have no draw call
    // with a base instance.
    pointInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace fl
