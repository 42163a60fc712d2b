#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/FrameStats.h"
#include "platform/render/GlProgram.h"
#include "platform/render/QuadBatch.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

namespace fl {

class Button;
class Gui;
class ShapeAtlas;
class TextDrawer;
class TextureCache;
struct GuiLabel;

// Draws the interface over the 3-D view: images (tint, fill, nine-slice frames), texts, buttons with
// their pressed and disabled looks, sliders and toggles, scroll views' content clipped to the view, then
// the immediate-mode labels.
class UiRenderer {
  public:
    UiRenderer(TextureCache& textures, TextDrawer& text, const ShapeAtlas& shapes);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    std::string init();
    // A frame's interface is gathered between begin() and end(), which draws it; what is added in between
    // (the on-screen controls, on top) shares the batch and its draw calls.
    void begin(const Vector2& screen);
    void draw(const std::vector<UiElement>& elements, const Gui& gui, const Button* held);
    QuadBatch& quads() { return *quads_; }
    void end(FrameStats& stats);

    // How a button's own image is tinted: darker while held, grey and faded when it cannot be pressed.
    static Color buttonTint(const Color& base, bool interactable, bool held);

  private:
    void drawImage(const UiElement& e, const Button* held);
    void drawSlider(const UiElement& e);
    void drawToggle(const UiElement& e);
    void drawText(const UiElement& e);
    void drawLabel(const GuiLabel& label, float scale);

    TextureCache& textures_;
    TextDrawer& text_;
    const ShapeAtlas& shapes_;
    GlProgram program_;
    std::unique_ptr<QuadBatch> quads_;
    Vector2 screen_;
};

}  // namespace fl
