#pragma once

#include <epoxy/gl.h>

#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace fl {

class FrameSignature;
class GlTexture;

// Textured, tinted screen rectangles gathered in drawing order; consecutive ones with the same texture and
// clip rectangle go out in one draw call.
class QuadBatch {
  public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // `uv` is the part of the texture to show, in fractions.
    void add(const GlTexture& texture, const Rect& screen, const Rect& uv, const Color& color);
    // Quads added from now on show only inside `clip` (screen pixels from the top left); none for no clip.
    // Quads wholly outside it are dropped.
    void setClip(const std::optional<Rect>& clip) { clip_ = clip; }
    // Draws what was added with the bound interface shader; returns the number of draw calls.
    int flush();
    // Forgets what was added without drawing it.
    void discard();
    void sign(FrameSignature& signature) const;
    int quadCount() const { return quads_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Run {
        const GlTexture* texture;
        std::size_t first;
        std::size_t count;
        std::optional<Rect> clip;
    };

    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::optional<Rect> clip_;
    int quads_ = 0;
};

}  // namespace fl
