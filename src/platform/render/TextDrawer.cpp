/*
 * Lays a text out on the glyph atlas of its font and size, then queues a shadow quad and a
 * coloured quad for each placed glyph in the caller's batch. Each atlas is uploaded on first use
 * and found again by font and serial. When the cache is full its textures move to retired_ and
 * stay alive there, so frameDone() must not run before the batch holding their quads is flushed or
 * dropped.
 */
#include "platform/render/TextDrawer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/QuadBatch.h"
#include "platform/services/Log.h"
#include "platform/ui/TextLayout.h"

namespace fl {

namespace {

// Checked before an insert: with 24 textures kept, the next new atlas empties the map and becomes
// its only entry.
constexpr std::size_t kKeptAtlasTextures = 24;

// A font file that cannot be used gives way to the built-in face, so every text is still drawn.
std::unique_ptr<Font> loadFont(const std::filesystem::path& file, Log& log) {
    std::string error;
    if (auto font = Font::load(file, error)) {
        return font;
    }
    auto builtIn = Font::builtIn();
    log.warning("Render: " + error +
                (builtIn ? "; the built-in font is used instead" : "; texts are not drawn"));
    return builtIn;
}

}  // namespace

TextDrawer::TextDrawer(const std::filesystem::path& fontsDir, Log& log)
    : regular_(loadFont(fontsDir / "DejaVuSans.ttf", log)),
      bold_(loadFont(fontsDir / "DejaVuSans-Bold.ttf", log)) {}

TextDrawer::~TextDrawer() = default;

void TextDrawer::add(QuadBatch& quads, const std::string& text, int pixelSize, const Rect& box,
                     TextAlign align, const Color& color, bool bold) {
    Font* font = bold && bold_ ? bold_.get() : regular_.get();
    if (font == nullptr || text.empty()) {
        return;
    }
    const GlyphAtlas& atlas = font->atlas(pixelSize);
    const GlTexture& texture = atlasTexture(*font, atlas);
    const TextLayout layout(atlas, text, box, align);
    // The shadow's offset grows with the text, 1 pixel at size 16 and 2 at size 32, and is at
    // least one whole pixel.
    const float drop = std::max(1.0f, std::round(static_cast<float>(atlas.pixelSize) / 16.0f));
    const Color shadow{0.0f, 0.0f, 0.0f, color.a * 0.55f};
    // All shadows are queued before the first coloured glyph, so no shadow falls over a
    // neighbouring letter.
    for (const PlacedGlyph& g : layout.glyphs()) {
        quads.add(texture, {g.screen.x + drop, g.screen.y + drop, g.screen.width, g.screen.height}, g.atlas,
                  shadow);
    }
    for (const PlacedGlyph& g : layout.glyphs()) {
        quads.add(texture, g.screen, g.atlas, color);
    }
}

const GlTexture& TextDrawer::atlasTexture(const Font& font, const GlyphAtlas& atlas) {
    const std::pair<const Font*, std::uint64_t> key{&font, atlas.serial};
    if (const auto it = atlases_.find(key); it != atlases_.end()) {
        return *it->second;
    }
    if (atlases_.size() >= kKeptAtlasTextures) {
        // Quads queued this frame may still name them: they go once the frame is drawn.
        for (auto& entry : atlases_) {
            retired_.push_back(std::move(entry.second));
        }
        atlases_.clear();
    }
    return *atlases_.emplace(key, std::make_unique<GlTexture>(atlas.picture, GlTexture::Wrap::Clamp))
                .first->second;
}

}  // namespace fl
