#include "platform/render/TouchControlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/input/TouchControls.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShapeAtlas.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TouchControlLook.h"

namespace fl {

TouchControlRenderer::TouchControlRenderer(TextDrawer& text, const ShapeAtlas& shapes)
    : text_(text), shapes_(shapes) {}

TouchControlRenderer::~TouchControlRenderer() = default;

std::string TouchControlRenderer::init() {
    if (std::string e = program_.build(shaders::kUiVertex, shaders::kUiFragment); !e.empty()) {
        return "on-screen controls shader: " + e;
    }
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);
    quads_ = std::make_unique<QuadBatch>();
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
        quads_->add(shapes_.texture(), p.rect,
                    p.shape == TouchControlLook::Shape::Disc ? ShapeAtlas::kDisc : ShapeAtlas::kRing,
                    p.color);
    }
    for (const TouchControlLook::Label& l : look.labels()) {
        text_.add(*quads_, l.text, l.pixelSize, l.box, TextAlign::Center, l.color, true);
    }
    stats.uiQuads += quads_->quadCount();
    stats.drawCalls += quads_->flush() + text_.takeEarlyFlushes();
    glDisable(GL_BLEND);
}

}  // namespace fl
