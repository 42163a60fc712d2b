/*
 * Computes interface scales from screen and reference sizes, and turns anchors, pivot, size and
 * offset into a screen rectangle. Values that are not finite are replaced before use so they
 * cannot spread into the results.
 */
#include "platform/ui/LayoutMath.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectLayout.h"

namespace fl::layout {

namespace {

// Positive, finite sizes keep the divisions and logarithms below defined.
bool usable(const Vector2& screen, const Vector2& reference) {
    return std::isfinite(screen.x) && std::isfinite(screen.y) && std::isfinite(reference.x) &&
           std::isfinite(reference.y) && screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f &&
           reference.y > 0.0f;
}

}  // namespace

float fitScale(const Vector2& screen, const Vector2& reference) {
    return usable(screen, reference) ? std::min(screen.x / reference.x, screen.y / reference.y) : 1.0f;
}

float screenScale(const Vector2& screen, const Vector2& reference, float match) {
    if (!usable(screen, reference)) {
        return 1.0f;
    }
    const float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    // Blending logarithms treats doubling and halving evenly: ratios 4 and 1 at match 0.5 give 2,
    // not 2.5.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

Rect place(const Rect& parent, const RectLayout& r, float scale) {
    const auto finite = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    const float minX = parent.x + parent.width * finite(r.anchorMin.x, 0.5f);
    const float minY = parent.y + parent.height * finite(r.anchorMin.y, 0.5f);
    const float maxX = parent.x + parent.width * finite(r.anchorMax.x, 0.5f);
    const float maxY = parent.y + parent.height * finite(r.anchorMax.y, 0.5f);
    // Size adds to the span between the anchors, so equal anchors leave size alone to decide.
    const float w = std::max(0.0f, maxX - minX + finite(r.size.x, 0.0f) * scale);
    const float h = std::max(0.0f, maxY - minY + finite(r.size.y, 0.0f) * scale);
    const float px = finite(r.pivot.x, 0.5f);
    const float py = finite(r.pivot.y, 0.5f);
    // In a parent 800 wide at 0, with anchors and pivot 0.5, size 100, offset 10 and scale 2, the
    // width is 200, anchorX 420 and the left edge 320.
    const float anchorX = minX + (maxX - minX) * px + finite(r.offset.x, 0.0f) * scale;
    const float anchorY = minY + (maxY - minY) * py + finite(r.offset.y, 0.0f) * scale;
    return {anchorX - w * px, anchorY - h * py, w, h};
}

}  // namespace fl::layout
