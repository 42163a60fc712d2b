#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Picture.h"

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

    // Nullptr with the reason in `error` when the file is missing, too large or not a font.
    static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);

    // The atlas for a size, clamped to [kMinPixelSize, kMaxPixelSize].
    const GlyphAtlas& atlas(int pixelSize);

  private:
    Font() = default;
    GlyphAtlas bake(int pixelSize);

    std::vector<unsigned char> bytes_;
    std::list<GlyphAtlas> atlases_;  // most recently used first
    std::uint64_t nextSerial_ = 1;
};

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte and decoding goes on.
std::u32string decodeUtf8(std::string_view text);

}  // namespace fl
