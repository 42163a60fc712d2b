#pragma once

#include <epoxy/gl.h>

#include "platform/render/Picture.h"

namespace fl {

// An off-screen colour and depth buffer the frame is drawn into, then copied to the window. Reading it
// back works the same under any window system, hidden windows and SDL's off-screen driver included.
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers this size (at least 1×1) and binds them for drawing.
    void bind(int width, int height);
    // Copies the colour to the default framebuffer, which has the same size.
    void blitToScreen() const;
    // Stretches the colour over the whole of `other`, smoothly, and leaves `other` bound for drawing.
    void blitInto(const RenderTarget& other) const;
    // The colour as a picture, top row first.
    Picture read() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace fl
