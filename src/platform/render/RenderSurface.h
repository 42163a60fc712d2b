#pragma once

#include "platform/math/Vector2.h"

namespace fl {

// Where finished frames go: a window with a current OpenGL context.
class RenderSurface {
  public:
    virtual ~RenderSurface() = default;
    // In pixels, which may differ from the window's size in screen points.
    virtual Vector2 drawableSize() const = 0;
    virtual void present() = 0;
};

}  // namespace fl
