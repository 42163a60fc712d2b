#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace fl {

// One step of a glyph's outline in font units: a move to a new contour, a line, or a quadratic curve
// through the control point (cx, cy).
struct OutlineStep {
    enum class Kind : std::uint8_t { Move, Line, Curve };
    Kind kind = Kind::Move;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
};

// A character's outline, its box (of every point, control points too) and how far it moves the pen.
struct GlyphOutline {
    std::vector<OutlineStep> steps;
    std::int16_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    int advance = 0;
};

// The outlines of the characters from space to ÿ, read out of a TrueType font with every offset, count and
// index checked against the file and its tables, so a damaged font is refused here instead of sending the
// rasteriser outside the file. Only TrueType outlines are read (no collections, no CFF).
class TrueTypeOutlines {
  public:
    static constexpr char32_t kFirst = 32;
    static constexpr char32_t kLast = 255;
    static constexpr int kMaxCompositeDepth = 8;
    static constexpr std::size_t kMaxStepsPerGlyph = 1 << 16;

    // Nullptr with the reason in `error` when the font is damaged or of a kind not read.
    static std::unique_ptr<TrueTypeOutlines> read(std::span<const unsigned char> bytes, std::string& error);

    // Characters outside the range give the outline of '?'.
    const GlyphOutline& glyph(char32_t c) const {
        return glyphs_[c >= kFirst && c <= kLast ? c - kFirst : U'?' - kFirst];
    }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // below the baseline: negative
    int lineGap() const { return lineGap_; }

  private:
    friend class TrueTypeParser;
    TrueTypeOutlines() = default;

    std::array<GlyphOutline, kLast - kFirst + 1> glyphs_{};
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
};

}  // namespace fl
