#pragma once

#include <epoxy/gl.h>

#include "platform/render/Picture.h"

namespace fl {

// A picture in GPU memory, mipmapped. Surfaces repeat their pictures; interface pictures stop at their
// edges so a stretched picture does not bleed its far edge into the near one.
class GlTexture {
  public:
    enum class Wrap { Repeat, Clamp };
    explicit GlTexture(const Picture& picture, Wrap wrap = Wrap::Repeat);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void bind(GLenum unit = GL_TEXTURE0) const;
    // Replaces the pixels; the size may change.
    void upload(const Picture& picture);
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    GLuint id_ = 0;
    Wrap wrap_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace fl
