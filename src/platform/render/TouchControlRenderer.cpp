#include "platform/render/TouchControlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/TouchControls.h"
#include "platform/render/Picture.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TouchControlLook.h"

namespace fl {

namespace {

constexpr int kCircleSide = 128;
// One picture holds both shapes side by side, so every piece goes out in one draw call.
const Rect kDiscUv{0.0f, 0.0f, 0.5f, 1.0f};
const Rect kRingUv{0.5f, 0.0f, 0.5f, 1.0f};
constexpr float kRingInside = 0.9f;  // of the radius

// How much of a pixel at distance `d` from the centre a circle of `radius` covers, its edge smoothed
// over one pixel; with `inner` above 0 only the band between that fraction of the radius and the edge.
float coverage(float d, float radius, float inner) {
    const float a = std::clamp(radius - d, 0.0f, 1.0f);
    return inner > 0.0f ? a * std::clamp(d - inner * radius, 0.0f, 1.0f) : a;
}

// A white disc and a white ring on clear.
Picture shapes() {
    Picture p;
    p.width = kCircleSide * 2;
    p.height = kCircleSide;
    p.pixels.assign(static_cast<std::size_t>(p.width * p.height * 4), 255);
    const float radius = kCircleSide / 2.0f;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool ring = x >= kCircleSide;
            const float dx = static_cast<float>(x % kCircleSide) + 0.5f - radius;
            const float dy = static_cast<float>(y) + 0.5f - radius;
            const float a = coverage(std::hypot(dx, dy), radius, ring ? kRingInside : 0.0f);
            p.pixels[static_cast<std::size_t>((y * p.width + x) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return p;
}

}  // namespace

TouchControlRenderer::TouchControlRenderer(TextDrawer& text) : text_(text) {}

TouchControlRenderer::~TouchControlRenderer() = default;

std::string TouchControlRenderer::init() {
    if (std::string e = program_.build(shaders::kUiVertex, shaders::kUiFragment); !e.empty()) {
        return "on-screen controls shader: " + e;
    }
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);
    quads_ = std::make_unique<QuadBatch>();
    shapes_ = std::make_unique<GlTexture>(shapes(), GlTexture::Wrap::Clamp);
    return {};
}

void TouchControlRenderer::draw(const TouchControls& controls, const Vector2& screen, FrameStats& stats) {
    if (!controls.enabled() || !(controls.screenWidth() > 0.0f) || !(controls.screenHeight() > 0.0f)) {
        return;
    }
    const TouchControlLook look(controls.states(), screen.x / controls.screenWidth(),
                                screen.y / controls.screenHeight());
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
    program_.use();
    glUniform2f(program_.uniform("uScreenSize"), screen.x, screen.y);
    for (const TouchControlLook::Piece& p : look.pieces()) {
        quads_->add(*shapes_, p.rect, p.shape == TouchControlLook::Shape::Disc ? kDiscUv : kRingUv, p.color);
    }
    for (const TouchControlLook::Label& l : look.labels()) {
        text_.add(*quads_, l.text, l.pixelSize, l.box, TextAlign::Center, l.color, true);
    }
    stats.uiQuads += quads_->quadCount();
    stats.drawCalls += quads_->flush() + text_.takeEarlyFlushes();
    glDisable(GL_BLEND);
}

}  // namespace fl
