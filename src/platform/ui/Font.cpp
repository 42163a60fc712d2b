/*
 * Reads a font's outlines once, then draws them into one square sheet per pixel size on demand.
 * atlas looks for a kept size and otherwise calls bake, which measures each glyph, packs the
 * boxes, rasterises them through stb_truetype and records where each one sits. A reference
 * returned by atlas lasts only until that size is dropped from the kept list, so it should not be
 * held across requests for other sizes. decodeUtf8 stands apart and turns text into the code
 * points that glyphs are looked up by.
 */
#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/services/RegularFile.h"
#include "platform/ui/BuiltInFont.h"

namespace fl {

namespace {

// A glyph's place on the atlas's side in pixels, as the rasteriser draws it at `scale`.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// Rounds outwards so partly covered edge pixels stay inside the box. At scale 0.01, heights from
// -200 to 1450 give rows -15 to 2, 17 pixels high. A glyph without steps, such as a space, gets an
// empty box.
PixelBox pixelBox(const GlyphOutline& g, float scale) {
    if (g.steps.empty()) {
        return {};
    }
    // Rows run down: the top of the box is the outline's highest point.
    return {static_cast<int>(std::floor(g.minX * scale)), static_cast<int>(std::floor(-g.maxY * scale)),
            static_cast<int>(std::ceil(g.maxX * scale)), static_cast<int>(std::ceil(-g.minY * scale))};
}

std::vector<stbtt_vertex> vertices(const GlyphOutline& g) {
    std::vector<stbtt_vertex> out(g.steps.size());
    for (std::size_t i = 0; i < g.steps.size(); ++i) {
        const OutlineStep& s = g.steps[i];
        // Clears the fields not set below, because stb's vertex also has a second control point
        // that these outlines do not use.
        out[i] = {};
        out[i].x = s.x;
        out[i].y = s.y;
        out[i].cx = s.cx;
        out[i].cy = s.cy;
        out[i].type = s.kind == OutlineStep::Kind::Move   ? STBTT_vmove
                      : s.kind == OutlineStep::Kind::Line ? STBTT_vline
                                                          : STBTT_vcurve;
    }
    return out;
}

// Rows of glyphs, left to right, one pixel apart; false when they do not fit on a side of `side`.
bool pack(const std::vector<PixelBox>& boxes, int side, std::vector<std::array<int, 2>>& at) {
    // The pen starts at 1, so a position of 0, 0 marks a glyph that was never placed; bake relies
    // on this.
    at.assign(boxes.size(), {0, 0});
    int x = 1;
    int y = 1;
    int bottom = 1;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int w = boxes[i].width();
        const int h = boxes[i].height();
        // Starts a new row below the tallest glyph so far. On a side of 128, glyphs 20 wide start
        // at 1, 22, 43, 64, 85 and 106, and the seventh wraps.
        if (x + w + 1 >= side) {
            x = 1;
            y = bottom;
        }
        // Stops at the first glyph that is too wide or too low; it and those after it keep 0, 0.
        if (w + 2 >= side || y + h + 1 >= side) {
            return false;
        }
        at[i] = {x, y};
        x += w + 1;
        bottom = std::max(bottom, y + h + 1);
    }
    return true;
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    std::vector<unsigned char> bytes;
    if (const auto problem = readRegularFile(file, kMaxFileBytes, bytes)) {
        error = "cannot read the font " + *problem;
        return nullptr;
    }
    auto font = fromBytes(bytes, error);
    if (!font) {
        error = "the font " + file.string() + " is refused: " + error;
    }
    return font;
}

std::unique_ptr<Font> Font::fromBytes(std::span<const unsigned char> bytes, std::string& error) {
    auto outlines = TrueTypeOutlines::read(bytes, error);
    if (!outlines) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Font>(new Font(std::move(outlines)));
}

// The reason for a refusal is dropped here, so a caller learns of it only by the null result.
std::unique_ptr<Font> Font::builtIn() {
    std::string error;
    return fromBytes(builtInFontBytes(), error);
}

Font::Font(std::unique_ptr<TrueTypeOutlines> outlines) : outlines_(std::move(outlines)) {}

const GlyphAtlas& Font::atlas(int pixelSize) {
    // Clamping comes before the search so that sizes 160 and 200 share one atlas instead of being
    // baked twice.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto it = std::find_if(atlases_.begin(), atlases_.end(),
                                 [pixelSize](const GlyphAtlas& a) { return a.pixelSize == pixelSize; });
    if (it != atlases_.end()) {
        // Splicing relinks the list node without copying it, so the atlas stays at its address
        // while becoming the most recent.
        atlases_.splice(atlases_.begin(), atlases_, it);
        return atlases_.front();
    }
    atlases_.push_front(bake(pixelSize));
    // A thirteenth size pushes out the one unused for longest, which ends any reference to it.
    if (atlases_.size() > kKeptSizes) {
        atlases_.pop_back();
    }
    return atlases_.front();
}

GlyphAtlas Font::bake(int pixelSize) {
    constexpr std::size_t kCount = GlyphAtlas::kLast - GlyphAtlas::kFirst + 1;
    const TrueTypeOutlines& font = *outlines_;
    // Makes the span from ascent to descent equal the pixel size: ascent 1900 and descent -500 at
    // size 24 give 24 / 2400 = 0.01.
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(font.ascent() - font.descent());
    std::vector<PixelBox> boxes(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        boxes[i] = pixelBox(font.glyph(GlyphAtlas::kFirst + static_cast<char32_t>(i)), scale);
    }
    std::vector<std::array<int, 2>> at;
    int side = 128;
    // Doubles the side from 128 until everything fits or kMaxAtlasSide is reached.
    while (!pack(boxes, side, at) && side < kMaxAtlasSide) {
        side *= 2;
    }
    GlyphAtlas a;
    a.pixelSize = pixelSize;
    // Each bake takes a new number, so a size dropped and baked again is not mistaken for the
    // earlier copy.
    a.serial = nextSerial_++;
    a.picture.width = side;
    a.picture.height = side;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    // At the largest side what does not fit is left out rather than drawn over its neighbours.
    const bool packed = pack(boxes, side, at);
    for (std::size_t i = 0; i < kCount; ++i) {
        const GlyphOutline& g = font.glyph(GlyphAtlas::kFirst + static_cast<char32_t>(i));
        const PixelBox& box = boxes[i];
        const auto [x, y] = at[i];
        // After a failed pack, only glyphs that were given a real position inside the sheet are
        // drawn.
        const bool drawn = packed || (x + box.width() < side && y + box.height() < side && x > 0 && y > 0);
        if (drawn && box.width() > 0 && box.height() > 0) {
            std::vector<stbtt_vertex> shape = vertices(g);
            // The target is a window onto the shared sheet: its stride is the full side, so rows
            // of the glyph land in the right rows of the atlas without a copy.
            stbtt__bitmap target{box.width(), box.height(), side,
                                 coverage.data() +
                                     static_cast<std::size_t>(y) * static_cast<std::size_t>(side) +
                                     static_cast<std::size_t>(x)};
            // The box's corner is passed as the offset so the outline starts at the window's
            // corner, and the invert flag is set because outline y points up while rows run down.
            stbtt_Rasterize(&target, 0.35f, shape.data(), static_cast<int>(shape.size()), scale, scale, 0.0f,
                            0.0f, box.x0, box.y0, 1, nullptr);
        }
        // A glyph left out gets an empty box but keeps its advance below, so the text after it
        // does not shift.
        const int w = drawn ? box.width() : 0;
        const int h = drawn ? box.height() : 0;
        a.glyphs[i] = {static_cast<std::uint16_t>(x),        static_cast<std::uint16_t>(y),
                       static_cast<std::uint16_t>(x + w),    static_cast<std::uint16_t>(y + h),
                       static_cast<float>(box.x0),           static_cast<float>(box.y0),
                       scale * static_cast<float>(g.advance)};
    }
    // Every channel starts at 255 and only alpha is replaced, so colour stays white even where
    // nothing is drawn.
    a.picture.pixels.assign(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        a.picture.pixels[i * 4 + 3] = coverage[i];
    }
    a.ascent = static_cast<float>(font.ascent()) * scale;
    a.lineHeight = static_cast<float>(font.ascent() - font.descent() + font.lineGap()) * scale;
    return a;
}

// The lead byte gives the sequence length and the top bits; each following byte adds six more. C3
// A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9, which is é.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int extra = b < 0x80           ? 0
                          : (b >> 5) == 0x6  ? 1
                          : (b >> 4) == 0xE  ? 2
                          : (b >> 3) == 0x1E ? 3
                                             : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut short by the end of the text fails here, before any byte past the end is
        // read.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips one byte only, so a good character behind a broken lead survives: C3 41 gives
            // U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace fl
