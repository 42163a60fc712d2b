#pragma once

#include <vector>

#include "platform/render/DebugLines.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Matrix4.h"

namespace fl {

// Draws debug segments as one batch of lines over what a camera drew, seen through walls.
class DebugLineRenderer {
  public:
    DebugLineRenderer();
    ~DebugLineRenderer();
    DebugLineRenderer(const DebugLineRenderer&) = delete;
    DebugLineRenderer& operator=(const DebugLineRenderer&) = delete;

    void draw(const Matrix4& viewProjection,
              const std::vector<const std::vector<DebugLines::Segment>*>& sets);

  private:
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::vector<float> vertices_;  // x y z r g b a, two a segment
};

}  // namespace fl
