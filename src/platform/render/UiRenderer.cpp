#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutMath.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace fl {

namespace {

constexpr std::size_t kKeptAtlasTextures = 24;
const Rect kWholeTexture{0.0f, 0.0f, 1.0f, 1.0f};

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
        if (e.image != nullptr) {
            drawImage(e, held);
        }
        if (e.text != nullptr) {
            drawText(e);
        }
    }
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
    if (e.button != nullptr) {
        color = buttonTint(color, e.button->interactable, e.button == held);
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

void UiRenderer::drawText(const UiElement& e) {
    const Text& text = *e.text;
    Font* font = text.bold && bold_ ? bold_.get() : regular_.get();
    if (font == nullptr || text.text.empty()) {
        return;
    }
    Color color = text.color;
    if (e.button != nullptr && !e.button->interactable) {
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
