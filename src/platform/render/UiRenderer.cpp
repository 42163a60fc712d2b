/*
 * Gathers the interface of a frame as quads in one batch and draws them together. init() must
 * succeed first, as it builds the shader and creates the batch; then each frame runs begin(),
 * draw() and end(). begin() sets the screen size that draw() scales labels by and end() uses for
 * the viewport and the shader. There is no depth test, so the order of queuing decides what covers
 * what: elements in list order, then labels, then whatever others add through quads().
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/render/Shaders.h"
#include "platform/render/ShapeAtlas.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMath.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/world/GameObject.h"

namespace fl {

namespace {

// Backdrop for sliders and toggles that have no image of their own.
const Color kWidgetBase{0.12f, 0.13f, 0.16f, 0.9f};

// Whether the element's control can be used; none when it is no control.
std::optional<bool> controlInteractable(const UiElement& e) {
    // An element with several controls answers for the first found: button, then slider, then
    // toggle.
    if (e.button != nullptr) {
        return e.button->interactable;
    }
    if (e.slider != nullptr) {
        return e.slider->interactable;
    }
    if (e.toggle != nullptr) {
        return e.toggle->interactable;
    }
    return std::nullopt;
}

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, TextDrawer& text, const ShapeAtlas& shapes)
    : textures_(textures), text_(text), shapes_(shapes) {}

UiRenderer::~UiRenderer() = default;

std::string UiRenderer::init() {
    if (std::string e = program_.build(shaders::kUiVertex, shaders::kUiFragment); !e.empty()) {
        return "interface shader: " + e;
    }
    program_.use();
    // glUniform1i sets the program in use, so use() has to come first.
    glUniform1i(program_.uniform("uTexture"), 0);
    quads_ = std::make_unique<QuadBatch>();
    return {};
}

// Disabled wins over held. A disabled base of (0.9, 0.6, 0.3) averages 0.6 and becomes grey 0.36,
// with its alpha cut to 0.6 of what it was.
Color UiRenderer::buttonTint(const Color& base, bool interactable, bool held) {
    if (!interactable) {
        const float grey = (base.r + base.g + base.b) / 3.0f * 0.6f;
        return {grey, grey, grey, base.a * 0.6f};
    }
    if (held) {
        return {base.r * 0.7f, base.g * 0.7f, base.b * 0.7f, base.a};
    }
    return base;
}

void UiRenderer::begin(const Vector2& screen) {
    screen_ = screen;
}

void UiRenderer::end(FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(screen_.x), static_cast<GLsizei>(screen_.y));
    program_.use();
    glUniform2f(program_.uniform("uScreenSize"), screen_.x, screen_.y);
    stats.uiQuads += quads_->quadCount();
    stats.drawCalls += quads_->flush();
    // Only blending is put back; depth testing and face culling stay off, so a later pass that
    // needs them has to enable them itself.
    glDisable(GL_BLEND);
}

void UiRenderer::draw(const std::vector<UiElement>& elements, const Gui& gui, const Button* held) {
    for (const UiElement& e : elements) {
        if (e.clipped && (e.clip.width <= 0.0f || e.clip.height <= 0.0f)) {
            continue;
        }
        // Set anew for each element, also to none, so that one element's clip does not carry over
        // to the next.
        quads_->setClip(e.clipped ? std::optional<Rect>(e.clip) : std::nullopt);
        // The image goes first, so the slider's bar, the toggle's mark and the text lie over it.
        if (e.image != nullptr) {
            drawImage(e, held);
        }
        if (e.slider != nullptr) {
            drawSlider(e);
        }
        if (e.toggle != nullptr) {
            drawToggle(e);
        }
        if (e.text != nullptr) {
            drawText(e);
        }
    }
    // Labels, and quads added by others before end(), must not inherit the last element's clip.
    quads_->setClip(std::nullopt);
    // Labels with a higher depth lie further back.
    std::vector<const GuiLabel*> labels;
    for (const GuiLabel& l : gui.labels()) {
        labels.push_back(&l);
    }
    // The sort is stable, so labels of equal depth keep the order in which the Gui lists them.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const GuiLabel* a, const GuiLabel* b) { return a->depth > b->depth; });
    const float scale = layout::screenScale(screen_, {1280.0f, 720.0f}, 0.5f);
    for (const GuiLabel* l : labels) {
        drawLabel(*l, scale);
    }
}

void UiRenderer::drawImage(const UiElement& e, const Button* held) {
    const Image& image = *e.image;
    // A picture that cannot be read is drawn as the plain placeholder, so its control stays in sight.
    const std::uint32_t id = textures_.find(image.picture).value_or(0);
    const GlTexture& texture = textures_.texture(id);
    Color color = image.color;
    if (const std::optional<bool> interactable = controlInteractable(e)) {
        // The null check matters: with nothing held, `held` is null and would equal the missing
        // button of a slider or toggle.
        color = buttonTint(color, *interactable, e.button != nullptr && e.button == held);
    }
    // Clamping lets NaN through, so a fill that is not finite counts as full.
    const float fill = std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    const Rect r{e.rect.x, e.rect.y, e.rect.width * fill, e.rect.height};
    const float border = std::isfinite(image.border) ? std::max(0.0f, image.border) : 0.0f;
    // A plain image is cut off, not squeezed: fill 0.25 on a width of 200 draws 50 pixels with the
    // left quarter of the picture. The white placeholder has no frame to slice, so it goes this
    // way too.
    if (border <= 0.0f || id == 0u) {
        quads_->add(texture, r, {0.0f, 0.0f, fill, 1.0f}, color);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the middle both.
    const float bx = std::min(border * e.scale, r.width * 0.5f);
    // Capped at half the size, so that opposite corners meet at most and do not overlap on small
    // rectangles.
    const float by = std::min(border * e.scale, r.height * 0.5f);
    // Measured in the picture's own pixels, without e.scale: a border of 16 in a picture 64 wide
    // is 0.25 of it, yet covers 32 screen pixels at scale 2.
    const float ux = std::min(border / static_cast<float>(texture.width()), 0.5f);
    const float uy = std::min(border / static_cast<float>(texture.height()), 0.5f);
    const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    const float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
    const float us[4] = {0.0f, ux, 1.0f - ux, 1.0f};
    const float vs[4] = {0.0f, uy, 1.0f - uy, 1.0f};
    // Neighbouring lines of the four in each direction bound a cell. Here the whole picture is
    // used at any fill, and the frame itself gets narrower.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            quads_->add(texture, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                        {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
        }
    }
}

// A bar across the middle of the rectangle, filled from the left to the value, and a round handle there.
void UiRenderer::drawSlider(const UiElement& e) {
    const Slider& slider = *e.slider;
    const bool interactable = slider.interactable;
    const Rect& r = e.rect;
    const float t = slider.normalizedValue();
    // A rectangle 20 high gets a bar of 8, starting 6 below its top; very flat ones keep 2 pixels.
    const float barHeight = std::max(2.0f, r.height * 0.4f);
    const Rect bar{r.x, r.y + (r.height - barHeight) * 0.5f, r.width, barHeight};
    if (e.image == nullptr) {
        quads_->add(shapes_.texture(), bar, ShapeAtlas::kSolid, buttonTint(kWidgetBase, interactable, false));
    }
    quads_->add(shapes_.texture(), {bar.x, bar.y, bar.width * t, bar.height}, ShapeAtlas::kSolid,
                buttonTint(slider.fillColor, interactable, false));
    const float side = r.height;
    // The handle is centred on the value, so at either end half of it reaches past the rectangle.
    quads_->add(shapes_.texture(), {r.x + r.width * t - side * 0.5f, r.y, side, side}, ShapeAtlas::kDisc,
                buttonTint(slider.handleColor, interactable, false));
}

// A box, with a square mark inside while on.
void UiRenderer::drawToggle(const UiElement& e) {
    const Toggle& toggle = *e.toggle;
    const Rect& r = e.rect;
    if (e.image == nullptr) {
        quads_->add(shapes_.texture(), r, ShapeAtlas::kSolid,
                    buttonTint(kWidgetBase, toggle.interactable, false));
    }
    if (toggle.isOn) {
        // Taken from the shorter side, so the margin is equal all round: a 30 by 30 box has an
        // inset of 6 and a mark of 18.
        const float inset = std::min(r.width, r.height) * 0.2f;
        quads_->add(shapes_.texture(),
                    {r.x + inset, r.y + inset, r.width - 2.0f * inset, r.height - 2.0f * inset},
                    ShapeAtlas::kSolid, buttonTint(toggle.checkColor, toggle.interactable, false));
    }
}

void UiRenderer::drawText(const UiElement& e) {
    const Text& text = *e.text;
    Color color = text.color;
    // Text without a control has no value here and keeps its alpha; a disabled control's text
    // fades but keeps its hue, unlike its image.
    if (const std::optional<bool> interactable = controlInteractable(e); interactable && !*interactable) {
        color.a *= 0.5f;
    }
    const int size = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * e.scale));
    text_.add(*quads_, text.text, size, e.rect, text.alignment, color, text.bold);
}

void UiRenderer::drawLabel(const GuiLabel& label, float scale) {
    const Rect box{label.rect.x * scale, label.rect.y * scale, label.rect.width * scale,
                   label.rect.height * scale};
    // The size follows the scaled box: a label 20 high at scale 1.5 is 30 pixels high and gets
    // size 21. Small boxes stop at 8, so their text can be taller than the box.
    const int size = std::max(8, static_cast<int>(std::lround(box.height * 0.7f)));
    text_.add(*quads_, label.text, size, box, TextAlign::Left, {1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace fl
