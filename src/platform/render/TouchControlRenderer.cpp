/*
 * Builds the look of the controls for this frame and queues its shapes, then its labels, so that
 * the labels lie on top. Nothing is drawn here; the quads wait in the caller's batch for its
 * flush.
 */
#include "platform/render/TouchControlRenderer.h"

#include "platform/input/TouchControls.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/ShapeAtlas.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TouchControlLook.h"

namespace fl {

void TouchControlRenderer::draw(const TouchControls& controls, const Vector2& screen,
                                QuadBatch& quads) const {
    // Written as "not above zero" so that NaN is turned away along with zero, before the sizes
    // become divisors below.
    if (!controls.drawn() || !(controls.screenWidth() > 0.0f) || !(controls.screenHeight() > 0.0f)) {
        return;
    }
    const TouchControlLook look(controls.states(), screen.x / controls.screenWidth(),
                                screen.y / controls.screenHeight());
    for (const TouchControlLook::Piece& p : look.pieces()) {
        quads.add(shapes_.texture(), p.rect,
                  p.shape == TouchControlLook::Shape::Disc ? ShapeAtlas::kDisc : ShapeAtlas::kRing, p.color);
    }
    for (const TouchControlLook::Label& l : look.labels()) {
        text_.add(quads, l.text, l.pixelSize, l.box, TextAlign::Center, l.color, true);
    }
}

}  // namespace fl
