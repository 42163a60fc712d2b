#pragma once

#include <memory>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GlProgram.h"
#include "platform/render/QuadBatch.h"

namespace fl {

class ShapeAtlas;
class TextDrawer;
class TouchControls;

// Draws the on-screen controls over the interface while they are enabled, in their look of the frame
// (TouchControlLook), in one or two draw calls.
class TouchControlRenderer {
  public:
    TouchControlRenderer(TextDrawer& text, const ShapeAtlas& shapes);
    ~TouchControlRenderer();
    TouchControlRenderer(const TouchControlRenderer&) = delete;
    TouchControlRenderer& operator=(const TouchControlRenderer&) = delete;

    // Needs a current OpenGL context; the shader's fault, or empty.
    std::string init();
    void draw(const TouchControls& controls, const Vector2& screen, FrameStats& stats);

  private:
    TextDrawer& text_;
    const ShapeAtlas& shapes_;
    GlProgram program_;
    std::unique_ptr<QuadBatch> quads_;
};

}  // namespace fl
