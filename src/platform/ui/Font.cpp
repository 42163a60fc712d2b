/*
 * Turns a font file into glyph atlases, and UTF-8 text into the code points used to look glyphs
 * up. Font::load checks the file before handing out a Font, which keeps the bytes in memory; atlas
 * serves sizes from a list ordered by last use and bakes the ones it lacks from those bytes.
 * decodeUtf8 shares no state with the rest.
 */
#include "platform/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fl {

namespace {

// Reads a big-endian number: the bytes 0x01 0x02 give 258. The caller must make sure that all the
// bytes lie inside the vector.
std::uint32_t readBig(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// stb_truetype trusts the file's table directory; a directory that points outside the file would make
// it read past the end, so it is checked first. Font collections are not accepted.
bool tablesInsideFile(const std::vector<unsigned char>& b) {
    const std::uint32_t tables = readBig(b, 4, 2);
    // A 12-byte header is followed by 16 bytes per table, so 10 tables need at least 172 bytes.
    if (tables == 0 || 12 + 16 * static_cast<std::size_t>(tables) > b.size()) {
        return false;
    }
    for (std::uint32_t t = 0; t < tables; ++t) {
        const std::size_t entry = 12 + 16 * static_cast<std::size_t>(t);
        // Held in 64 bits so that the sum of two 32-bit values cannot wrap and pass the check.
        const std::uint64_t offset = readBig(b, entry + 8, 4);
        const std::uint64_t length = readBig(b, entry + 12, 4);
        if (offset + length > b.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read the font " + file.string();
        return nullptr;
    }
    if (size > kMaxFileBytes || size < 64) {
        error = "the font " + file.string() + " has an unlikely size of " + std::to_string(size) + " bytes";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    std::ifstream in(file, std::ios::binary);
    font->bytes_.assign(std::istreambuf_iterator<char>(in), {});
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
    // The order matters: the size match rules out a short read, and the directory check must pass
    // before stbtt_InitFont follows the table offsets. A plain font starts at offset 0, while a
    // collection member starts further in and an unknown format gives -1.
    if (font->bytes_.size() != size || offset != 0 || !tablesInsideFile(font->bytes_) ||
        stbtt_InitFont(&info, font->bytes_.data(), offset) == 0) {
        error = "the file " + file.string() + " is not a TrueType font";
        return nullptr;
    }
    return font;
}

const GlyphAtlas& Font::atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const auto it = std::find_if(atlases_.begin(), atlases_.end(),
                                 [pixelSize](const GlyphAtlas& a) { return a.pixelSize == pixelSize; });
    if (it != atlases_.end()) {
        // Splicing relinks the node without copying the atlas, so references to it stay valid.
        atlases_.splice(atlases_.begin(), atlases_, it);
        return atlases_.front();
    }
    atlases_.push_front(bake(pixelSize));
    // A returned reference therefore lasts until twelve other sizes have been used after it.
    if (atlases_.size() > kKeptSizes) {
        atlases_.pop_back();
    }
    return atlases_.front();
}

GlyphAtlas Font::bake(int pixelSize) {
    constexpr int kCount = static_cast<int>(GlyphAtlas::kLast - GlyphAtlas::kFirst + 1);
    GlyphAtlas a;
    a.pixelSize = pixelSize;
    // Baking a dropped size again gives a new serial, so it is not mistaken for the earlier copy.
    a.serial = nextSerial_++;
    stbtt_bakedchar baked[kCount];
    std::vector<unsigned char> coverage;
    int side = 128;
    for (;; side *= 2) {
        coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        const int rows =
            stbtt_BakeFontBitmap(bytes_.data(), 0, static_cast<float>(pixelSize), coverage.data(), side, side,
                                 static_cast<int>(GlyphAtlas::kFirst), kCount, baked);
        // The row count is positive only when all the characters fit; otherwise the side doubles
        // from 128, up to 2048.
        if (rows > 0 || side >= 2048) {
            break;
        }
    }
    a.picture.width = side;
    a.picture.height = side;
    // Fills everything with opaque white, then the loop replaces only the alpha byte of each
    // pixel.
    a.picture.pixels.assign(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        a.picture.pixels[i * 4 + 3] = coverage[i];
    }
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        a.glyphs[static_cast<std::size_t>(i)] = {b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance};
    }
    stbtt_fontinfo info;
    stbtt_InitFont(&info, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    a.ascent = static_cast<float>(ascent) * scale;
    // Descent is normally negative, so subtracting it adds height. With ascent 800, descent -200
    // and gap 100, size 20 gives a scale of 0.02 and a line height of 22 pixels.
    a.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    return a;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        const int extra = b < 0x80           ? 0
                          : (b >> 5) == 0x6  ? 1
                          : (b >> 4) == 0xE  ? 2
                          : (b >> 3) == 0x1E ? 3
                                             : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: 0xC3 0xA9 gives 3 * 64 + 41 = 233, which is é.
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips just one byte, so 0xC3 followed by 'A' gives U+FFFD and then still 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace fl
