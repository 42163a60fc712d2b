/*
 * Turns sets of coloured segments into one vertex stream and draws it as lines in a single call.
 * The constructor builds the shader and ties a vertex array to one buffer; draw then refills that
 * buffer from scratch each time. A GL context must be current for construction, drawing and
 * destruction.
 */
#include "platform/render/DebugLineRenderer.h"

#include <stdexcept>
#include <string>

namespace fl {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

constexpr GLsizei kStride = 7 * sizeof(float);

}  // namespace

DebugLineRenderer::DebugLineRenderer() {
    // Throwing here comes before any GL name is generated, which matters because the destructor
    // does not run for a constructor that throws.
    if (const std::string problem = program_.build(kVertex, kFragment); !problem.empty()) {
        throw std::runtime_error("debug line shader: " + problem);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    // The attribute pointers below record whichever buffer is bound when they are set, so this
    // comes first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

DebugLineRenderer::~DebugLineRenderer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void DebugLineRenderer::draw(const Matrix4& viewProjection,
                             const std::vector<const std::vector<DebugLines::Segment>*>& sets) {
    vertices_.clear();
    for (const auto* set : sets) {
        for (const DebugLines::Segment& s : *set) {
            for (const Vector3& p : {s.from, s.to}) {
                vertices_.insert(vertices_.end(),
                                 {p.x, p.y, p.z, s.color.r, s.color.g, s.color.b, s.color.a});
            }
        }
    }
    if (vertices_.empty()) {
        return;
    }
    // Without the depth test, lines behind walls still show. Neither state is restored afterwards.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Seven floats make a vertex, so one segment is 14 floats and two vertices.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size() / 7));
    glBindVertexArray(0);
}

}  // namespace fl
