#pragma once

#include "platform/math/Vector2.h"

namespace fl {

class QuadBatch;
class ShapeAtlas;
class TextDrawer;
class TouchControls;

// Adds the on-screen controls, while they are enabled, to the interface's batch in their look of the
// frame (TouchControlLook): round shapes from the shape atlas and their labels.
class TouchControlRenderer {
  public:
    TouchControlRenderer(TextDrawer& text, const ShapeAtlas& shapes) : text_(text), shapes_(shapes) {}

    void draw(const TouchControls& controls, const Vector2& screen, QuadBatch& quads) const;

  private:
    TextDrawer& text_;
    const ShapeAtlas& shapes_;
};

}  // namespace fl
