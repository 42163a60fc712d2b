#include "platform/render/ShapeAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fl {

namespace {

// How much of a pixel at distance `d` from the centre a circle of `radius` covers; with `inner` above 0
// only the band between that fraction of the radius and the edge.
float coverage(float d, float radius, float inner) {
    const float a = std::clamp(radius - d, 0.0f, 1.0f);
    return inner > 0.0f ? a * std::clamp(d - inner * radius, 0.0f, 1.0f) : a;
}

}  // namespace

ShapeAtlas::ShapeAtlas() : texture_(std::make_unique<GlTexture>(picture(), GlTexture::Wrap::Clamp)) {}

Picture ShapeAtlas::picture() {
    Picture p;
    p.width = kSide * 2;
    p.height = kSide;
    p.pixels.assign(static_cast<std::size_t>(p.width * p.height) * 4, 255);
    const float radius = kSide / 2.0f;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool ring = x >= kSide;
            const float dx = static_cast<float>(x % kSide) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float a = coverage(std::hypot(dx, dy), radius, ring ? kRingInside : 0.0f);
            p.pixels[static_cast<std::size_t>(y * p.width + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return p;
}

}  // namespace fl
