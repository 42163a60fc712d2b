#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMath.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Toggle.h"

namespace fl {

namespace {

constexpr std::size_t kKeptAtlasTextures = 24;
const Rect kWholeTexture{0.0f, 0.0f, 1.0f, 1.0f};
const Rect kDiscMiddle{0.5f, 0.5f, 0.0f, 0.0f};  // samples only the disc's opaque centre
const Color kWidgetBase{0.12f, 0.13f, 0.16f, 0.9f};

// White, opaque inside a circle filling the picture, with a one-pixel soft edge.
Picture discPicture(int side) {
    Picture p;
    p.width = side;
    p.height = side;
    p.pixels.assign(static_cast<std::size_t>(side * side) * 4, 255);
    const float r = static_cast<float>(side) * 0.5f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            const float alpha = std::clamp(r - d, 0.0f, 1.0f);
            p.pixels[static_cast<std::size_t>(y * side + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    return p;
}

// Whether the element's control can be used; none when it is no control.
std::optional<bool> controlInteractable(const UiElement& e) {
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

std::unique_ptr<Font> loadFont(const std::filesystem::path& file, Log& log) {
    std::string error;
    auto font = Font::load(file, error);
    if (!font) {
        log.warning("Render: " + error + "; texts in it are not drawn");
    }
    return font;
}

}  // namespace

UiRenderer::UiRenderer(TextureCache& textures, const std::filesystem::path& fontsDir, Log& log)
    : textures_(textures),
      log_(log),
      regular_(loadFont(fontsDir / "DejaVuSans.ttf", log)),
      bold_(loadFont(fontsDir / "DejaVuSans-Bold.ttf", log)) {}

UiRenderer::~UiRenderer() = default;

std::string UiRenderer::init() {
    if (std::string e = program_.build(shaders::kUiVertex, shaders::kUiFragment); !e.empty()) {
        return "interface shader: " + e;
    }
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);
    quads_ = std::make_unique<QuadBatch>();
    disc_ = std::make_unique<GlTexture>(discPicture(64), GlTexture::Wrap::Clamp);
    return {};
}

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

void UiRenderer::draw(const std::vector<UiElement>& elements, const Gui& gui, const Button* held,
                      const Vector2& screen, FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
    program_.use();
    glUniform2f(program_.uniform("uScreenSize"), screen.x, screen.y);
    for (const UiElement& e : elements) {
        if (e.clipped && (e.clip.width <= 0.0f || e.clip.height <= 0.0f)) {
            continue;
        }
        quads_->setClip(e.clipped ? std::optional<Rect>(e.clip) : std::nullopt);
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
    quads_->setClip(std::nullopt);
    // Labels with a higher depth lie further back.
    std::vector<const GuiLabel*> labels;
    for (const GuiLabel& l : gui.labels()) {
        labels.push_back(&l);
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const GuiLabel* a, const GuiLabel* b) { return a->depth > b->depth; });
    const float scale = layout::screenScale(screen, {1280.0f, 720.0f}, 0.5f);
    for (const GuiLabel* l : labels) {
        drawLabel(*l, scale);
    }
    stats.uiQuads += quads_->quadCount();
    stats.drawCalls += quads_->flush() + std::exchange(earlyFlushes_, 0);
    glDisable(GL_BLEND);
}

void UiRenderer::drawImage(const UiElement& e, const Button* held) {
    const Image& image = *e.image;
    const auto id = textures_.find(image.picture);
    if (!id) {
        return;
    }
    const GlTexture& texture = textures_.texture(*id);
    Color color = image.color;
    if (const std::optional<bool> interactable = controlInteractable(e)) {
        color = buttonTint(color, *interactable, e.button != nullptr && e.button == held);
    }
    const float fill = std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    const Rect r{e.rect.x, e.rect.y, e.rect.width * fill, e.rect.height};
    const float border = std::isfinite(image.border) ? std::max(0.0f, image.border) : 0.0f;
    if (border <= 0.0f || id == 0u) {
        quads_->add(texture, r, {0.0f, 0.0f, fill, 1.0f}, color);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the middle both.
    const float bx = std::min(border * e.scale, r.width * 0.5f);
    const float by = std::min(border * e.scale, r.height * 0.5f);
    const float ux = std::min(border / static_cast<float>(texture.width()), 0.5f);
    const float uy = std::min(border / static_cast<float>(texture.height()), 0.5f);
    const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
    const float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
    const float us[4] = {0.0f, ux, 1.0f - ux, 1.0f};
    const float vs[4] = {0.0f, uy, 1.0f - uy, 1.0f};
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
    const float barHeight = std::max(2.0f, r.height * 0.4f);
    const Rect bar{r.x, r.y + (r.height - barHeight) * 0.5f, r.width, barHeight};
    if (e.image == nullptr) {
        quads_->add(*disc_, bar, kDiscMiddle, buttonTint(kWidgetBase, interactable, false));
    }
    quads_->add(*disc_, {bar.x, bar.y, bar.width * t, bar.height}, kDiscMiddle,
                buttonTint(slider.fillColor, interactable, false));
    const float side = r.height;
    quads_->add(*disc_, {r.x + r.width * t - side * 0.5f, r.y, side, side}, kWholeTexture,
                buttonTint(slider.handleColor, interactable, false));
}

// A box, with a square mark inside while on.
void UiRenderer::drawToggle(const UiElement& e) {
    const Toggle& toggle = *e.toggle;
    const Rect& r = e.rect;
    if (e.image == nullptr) {
        quads_->add(*disc_, r, kDiscMiddle, buttonTint(kWidgetBase, toggle.interactable, false));
    }
    if (toggle.isOn) {
        const float inset = std::min(r.width, r.height) * 0.2f;
        quads_->add(*disc_, {r.x + inset, r.y + inset, r.width - 2.0f * inset, r.height - 2.0f * inset},
                    kDiscMiddle, buttonTint(toggle.checkColor, toggle.interactable, false));
    }
}

void UiRenderer::drawText(const UiElement& e) {
    const Text& text = *e.text;
    Font* font = text.bold && bold_ ? bold_.get() : regular_.get();
    if (font == nullptr || text.text.empty()) {
        return;
    }
    Color color = text.color;
    if (const std::optional<bool> interactable = controlInteractable(e); interactable && !*interactable) {
        color.a *= 0.5f;
    }
    const int size = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * e.scale));
    drawString(*font, text.text, size, e.rect, text.alignment, color);
}

void UiRenderer::drawLabel(const GuiLabel& label, float scale) {
    if (regular_ == nullptr) {
        return;
    }
    const Rect box{label.rect.x * scale, label.rect.y * scale, label.rect.width * scale,
                   label.rect.height * scale};
    const int size = std::max(8, static_cast<int>(std::lround(box.height * 0.7f)));
    drawString(*regular_, label.text, size, box, TextAlign::Left, {1.0f, 1.0f, 1.0f, 1.0f});
}

void UiRenderer::drawString(Font& font, const std::string& text, int pixelSize, const Rect& box,
                            TextAlign align, const Color& color) {
    const GlyphAtlas& atlas = font.atlas(pixelSize);
    const GlTexture& texture = atlasTexture(font, atlas);
    const TextLayout layout(atlas, text, box, align);
    // A soft shadow keeps light text readable on light pictures.
    const float drop = std::max(1.0f, std::round(static_cast<float>(atlas.pixelSize) / 16.0f));
    const Color shadow{0.0f, 0.0f, 0.0f, color.a * 0.55f};
    for (const PlacedGlyph& g : layout.glyphs()) {
        quads_->add(texture, {g.screen.x + drop, g.screen.y + drop, g.screen.width, g.screen.height}, g.atlas,
                    shadow);
    }
    for (const PlacedGlyph& g : layout.glyphs()) {
        quads_->add(texture, g.screen, g.atlas, color);
    }
}

const GlTexture& UiRenderer::atlasTexture(const Font& font, const GlyphAtlas& atlas) {
    const std::pair<const Font*, std::uint64_t> key{&font, atlas.serial};
    if (const auto it = atlases_.find(key); it != atlases_.end()) {
        return *it->second;
    }
    if (atlases_.size() >= kKeptAtlasTextures) {
        // Drawing may still refer to textures queued this frame; flush before letting them go.
        earlyFlushes_ += quads_->flush();
        atlases_.clear();
    }
    return *atlases_.emplace(key, std::make_unique<GlTexture>(atlas.picture, GlTexture::Wrap::Clamp))
                .first->second;
}

}  // namespace fl
