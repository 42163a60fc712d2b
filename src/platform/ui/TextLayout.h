#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace fl {

struct PlacedGlyph {
    Rect screen;  // pixels
    Rect atlas;   // fractions of the atlas picture
};

// Lays text out in a box: lines broken at spaces where they would pass the box's width (and at line
// breaks), aligned across, the block centred down the box. A word wider than the box stays whole.
class TextLayout {
  public:
    TextLayout(const GlyphAtlas& atlas, std::string_view text, const Rect& box, TextAlign align);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    int lineCount() const { return lines_; }
    // The width of one line of text at the atlas's size.
    static float width(const GlyphAtlas& atlas, std::u32string_view line);

  private:
    std::vector<std::u32string> breakLines(std::u32string_view text, float maxWidth) const;

    const GlyphAtlas& atlas_;
    std::vector<PlacedGlyph> glyphs_;
    int lines_ = 0;
};

}  // namespace fl
