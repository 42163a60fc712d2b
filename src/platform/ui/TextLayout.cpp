/*
 * Turns a string into glyph rectangles on screen, each paired with its place in the atlas picture.
 * The constructor does all the work: it breaks the decoded text into lines, places the block in
 * the box, then walks a pen along each line. Measuring and placing use the same glyph advances, so
 * alignment agrees with what is placed.
 */
#include "platform/ui/TextLayout.h"

#include <cmath>

namespace fl {

float TextLayout::width(const GlyphAtlas& atlas, std::u32string_view line) {
    float w = 0.0f;
    for (const char32_t c : line) {
        w += atlas.glyph(c).xadvance;
    }
    return w;
}

std::vector<std::u32string> TextLayout::breakLines(std::u32string_view text, float maxWidth) const {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The test includes the end of the text so that a final line break still yields an empty last
    // line: "a\n" gives "a" and "". The word loop below ends the same way, which gives an empty
    // paragraph its line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        const std::u32string_view paragraph = text.substr(start, end - start);
        std::u32string line;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(U' ', pos), paragraph.size());
            const std::u32string_view word = paragraph.substr(pos, space - pos);
            const std::u32string candidate =
                line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
            // The check for an empty line lets a word wider than the box start a line without an
            // empty one before it. Spaces at the start of a paragraph are dropped, because an
            // empty line takes the next word without a separator.
            if (!line.empty() && width(atlas_, candidate) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            pos = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TextLayout::TextLayout(const GlyphAtlas& atlas, std::string_view text, const Rect& box, TextAlign align)
    : atlas_(atlas) {
    if (text.empty() || atlas.picture.empty()) {
        return;
    }
    const std::vector<std::u32string> lines = breakLines(decodeUtf8(text), box.width);
    lines_ = static_cast<int>(lines.size());
    const float invW = 1.0f / static_cast<float>(atlas.picture.width);
    const float invH = 1.0f / static_cast<float>(atlas.picture.height);
    // A block taller than the box overflows equally above and below: three lines of 20 in a box of
    // 40 start 10 above it.
    float top = box.y + (box.height - atlas.lineHeight * static_cast<float>(lines.size())) * 0.5f;
    for (const std::u32string& line : lines) {
        const float w = width(atlas, line);
        float pen = align == TextAlign::Left    ? box.x
                    : align == TextAlign::Right ? box.x + box.width - w
                                                : box.x + (box.width - w) * 0.5f;
        const float baseline = top + atlas.ascent;
        for (const char32_t c : line) {
            const GlyphBox& g = atlas.glyph(c);
            const float gw = static_cast<float>(g.x1 - g.x0);
            const float gh = static_cast<float>(g.y1 - g.y0);
            // A glyph without a picture area adds no rectangle but still moves the pen. Only the
            // placed position is rounded; the pen keeps its fraction, so rounding errors do not
            // add up along the line.
            if (gw > 0.0f && gh > 0.0f) {
                glyphs_.push_back({{std::round(pen + g.xoff), std::round(baseline + g.yoff), gw, gh},
                                   {static_cast<float>(g.x0) * invW, static_cast<float>(g.y0) * invH,
                                    gw * invW, gh * invH}});
            }
            pen += g.xadvance;
        }
        top += atlas.lineHeight;
    }
}

}  // namespace fl
