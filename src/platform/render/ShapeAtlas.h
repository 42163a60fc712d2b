#pragma once

#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/GlTexture.h"
#include "platform/render/Picture.h"

namespace fl {

// One picture with the round shapes the interface draws — a white disc and a white ring side by side —
// so handles, bars, sticks and buttons can go out in one draw call.
class ShapeAtlas {
  public:
    static constexpr int kSide = 128;
    static constexpr float kRingInside = 0.9f;  // of the radius
    static constexpr Rect kDisc{0.0f, 0.0f, 0.5f, 1.0f};
    static constexpr Rect kRing{0.5f, 0.0f, 0.5f, 1.0f};
    static constexpr Rect kSolid{0.25f, 0.5f, 0.0f, 0.0f};  // the disc's opaque middle, for plain bars

    // Needs a current OpenGL context.
    ShapeAtlas();
    const GlTexture& texture() const { return *texture_; }

    // The shapes on clear, each edge smoothed over one pixel.
    static Picture picture();

  private:
    std::unique_ptr<GlTexture> texture_;
};

}  // namespace fl
