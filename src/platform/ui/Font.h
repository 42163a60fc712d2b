#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/ui/TrueTypeOutlines.h"

namespace fl {

// Where one character sits in an atlas and how it is placed on the line.
struct GlyphBox {
    std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the atlas, pixels
    float xoff = 0.0f;                             // from the pen to the box's left edge
    float yoff = 0.0f;                             // from the baseline to the box's top (negative is up)
    float xadvance = 0.0f;
};

// The characters from space to ÿ drawn at one pixel size: white pixels with coverage in alpha.
struct GlyphAtlas {
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 255;

    int pixelSize = 0;
    Picture picture;
    std::array<GlyphBox, kLast - kFirst + 1> glyphs{};
    float ascent = 0.0f;  // baseline below the line's top
    float lineHeight = 0.0f;
    std::uint64_t serial = 0;  // with the font, tells a renderer which copy it holds

    // Characters outside the atlas are drawn as '?'.
    const GlyphBox& glyph(char32_t c) const {
        return glyphs[c >= kFirst && c <= kLast ? c - kFirst : U'?' - kFirst];
    }
};

// A TrueType font, rasterised into atlases as sizes are asked for; the few most recent sizes are kept.
class Font {
  public:
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    static constexpr std::size_t kKeptSizes = 12;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 160;
    static constexpr int kMaxAtlasSide = 2048;

    // Nullptr with the reason in `error` when the file is missing, not a regular file, too large, not a
    // TrueType font or a damaged one (its outlines are read and checked here, before any is drawn).
    static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<Font> fromBytes(std::span<const unsigned char> bytes, std::string& error);
    // The regular face built into the game, for when a font file cannot be used.
    static std::unique_ptr<Font> builtIn();

    // The atlas for a size, clamped to [kMinPixelSize, kMaxPixelSize].
    const GlyphAtlas& atlas(int pixelSize);

  private:
    explicit Font(std::unique_ptr<TrueTypeOutlines> outlines);
    GlyphAtlas bake(int pixelSize);

    std::unique_ptr<TrueTypeOutlines> outlines_;
    std::list<GlyphAtlas> atlases_;  // most recently used first
    std::uint64_t nextSerial_ = 1;
};

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte and decoding goes on.
std::u32string decodeUtf8(std::string_view text);

}  // namespace fl
