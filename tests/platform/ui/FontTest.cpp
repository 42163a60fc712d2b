// Fonts as untrusted files: a damaged one is refused before anything is drawn from it, and the text drawer
// falls back to the built-in face.
#include "platform/ui/Font.h"

#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/TextDrawer.h"
#include "platform/services/Log.h"
#include "support/Fifo.h"
#include "support/TestEngine.h"

namespace fl {
namespace {

using Bytes = std::vector<unsigned char>;

// Damages copies of the shipped TrueType font in memory and checks that loading refuses them, or
// still draws properly where the damage does no harm. The helpers follow the font's own tables
// from a character to its glyph number, then to its location and its bytes, so each damage hits a
// known field. Further tests compare the atlas with stb's baker, offer things that are not regular
// files, and check that the text drawer falls back to the built-in face.
const std::filesystem::path kFonts = std::filesystem::path(FIRELINE_ASSETS_DIR) / "fonts";

Bytes shippedFont() {
    std::ifstream in(kFonts / "DejaVuSans.ttf", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads n bytes, most significant first, as font files store numbers; 01 02 gives 258. The result
// holds at most four bytes, and at() throws if the read runs past the end.
std::uint32_t big(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    }
    return v;
}

void putBig(Bytes& b, std::size_t at, int n, std::uint32_t v) {
    // Fills from the last byte backwards, so 60000 in four bytes becomes 00 00 EA 60. Bits that do
    // not fit in n bytes are dropped.
    for (int i = n - 1; i >= 0; --i, v >>= 8) {
        b.at(at + static_cast<std::size_t>(i)) = static_cast<unsigned char>(v);
    }
}

std::size_t table(const Bytes& b, const char* name) {
    // The table count is at byte 4, and records of 16 bytes start at byte 12. Each begins with the
    // table's four-letter name and holds its file offset at byte 8.
    for (std::uint32_t t = 0; t < big(b, 4, 2); ++t) {
        if (std::memcmp(b.data() + 12 + 16 * t, name, 4) == 0) {
            return big(b, 12 + 16 * t + 8, 4);
        }
    }
    throw std::runtime_error(std::string("no table ") + name);
}

// The full-range character map (the shipped font has one).
std::size_t fullMap(const Bytes& b) {
    const std::size_t cmap = table(b, "cmap");
    for (std::uint32_t i = 0; i < big(b, cmap + 2, 2); ++i) {
        // Each 8-byte record ends in an offset counted from the start of cmap, not of the file. A
        // subtable opens with its format number, and 12 is the full-range one.
        const std::size_t sub = cmap + big(b, cmap + 4 + 8 * i + 4, 4);
        if (big(b, sub, 2) == 12) {
            return sub;
        }
    }
    throw std::runtime_error("no full map");
}

std::size_t groupOf(const Bytes& b, char32_t c) {
    const std::size_t map = fullMap(b);
    for (std::uint32_t g = 0; g < big(b, map + 12, 4); ++g) {
        // Groups are 12 bytes each: first character, last character (inclusive), and the glyph of
        // the first. A return value points at the group, so callers can read or overwrite those
        // fields.
        const std::size_t at = map + 16 + 12 * g;
        if (c >= big(b, at, 4) && c <= big(b, at + 4, 4)) {
            return at;
        }
    }
    throw std::runtime_error("no group");
}

std::uint32_t glyphOf(const Bytes& b, char32_t c) {
    const std::size_t group = groupOf(b, c);
    // Glyphs run on in step with characters: in a group that starts at 65 with glyph 36, character
    // 67 has glyph 38.
    return big(b, group + 8, 4) + (c - big(b, group, 4));
}

// The shipped font has long glyph locations.
std::size_t locationSlot(const Bytes& b, std::uint32_t glyph) {
    // A glyph ends where the next one starts, so overwriting the slot of glyph + 1 moves the end
    // of the glyph itself.
    return table(b, "loca") + 4 * glyph;
}

std::size_t glyphAt(const Bytes& b, char32_t c) {
    // The location counts from the start of glyf. A 10-byte header comes first; after it a simple
    // glyph has its contour ends, then its instruction length, while a composite has flags at 10
    // and its first component's glyph number at 12.
    return table(b, "glyf") + big(b, locationSlot(b, glyphOf(b, c)), 4);
}

struct Damage {
    const char* what;
    // Runs on an undamaged copy, since the helpers must still be able to walk the tables to find
    // the bytes to change.
    std::function<void(Bytes&)> apply;
    bool refused = true;  // else the damage is in a part never read, and the font draws as it should
};

const Damage kDamage[] = {
    {"a glyph location past the end of the file",
     [](Bytes& b) { putBig(b, locationSlot(b, glyphOf(b, U'A') + 1), 4, 0x7FFFFF00); }},
    {"a glyph location before the glyph's start",
     [](Bytes& b) { putBig(b, locationSlot(b, glyphOf(b, U'A') + 1), 4, 0); }},
    {"a character mapped to a glyph the font lacks",
     [](Bytes& b) { putBig(b, groupOf(b, U'A') + 8, 4, 60000); }},
    {"a composite glyph that holds itself",
     [](Bytes& b) { putBig(b, glyphAt(b, U'\u00C0') + 12, 2, glyphOf(b, U'\u00C0')); }},
    {"a composite glyph naming a glyph the font lacks",
     [](Bytes& b) { putBig(b, glyphAt(b, U'\u00E9') + 12, 2, 65000); }},
    {"a point count past the glyph's bytes", [](Bytes& b) { putBig(b, glyphAt(b, U'A') + 12, 2, 0xFFF0); }},
    {"contour ends out of order",
     [](Bytes& b) {
         // The first contour now ends at point 40 and the second at point 3, though ends must
         // rise.
         putBig(b, glyphAt(b, U'A') + 10, 2, 40);
         putBig(b, glyphAt(b, U'A') + 12, 2, 3);
     }},
    {"an instruction length past the glyph", [](Bytes& b) { putBig(b, glyphAt(b, U'A') + 14, 2, 0xFFFF); }},
    {"a glyph bounding box far larger than its points",
     [](Bytes& b) {
         // The header now claims x from -32767 to 32767. The font must still load, and the width
         // check in the test shows that the box drawn comes from the points.
         putBig(b, glyphAt(b, U'A') + 2, 2, 0x8001);
         putBig(b, glyphAt(b, U'A') + 6, 2, 0x7FFF);
     },
     false},
    {"no advances", [](Bytes& b) { putBig(b, table(b, "hhea") + 34, 2, 0); }},
    {"more advances than glyphs", [](Bytes& b) { putBig(b, table(b, "hhea") + 34, 2, 0xFFFF); }},
    {"a glyph count beyond the locations", [](Bytes& b) { putBig(b, table(b, "maxp") + 4, 2, 0xFFFF); }},
    {"a table past the end of the file", [](Bytes& b) { putBig(b, 12 + 8, 4, 0x7FFFFFF0); }},
    {"units per em of zero", [](Bytes& b) { putBig(b, table(b, "head") + 18, 2, 0); }},
    {"more character map groups than its table holds",
     [](Bytes& b) { putBig(b, fullMap(b) + 12, 4, 0x00FFFFFF); }},
    {"a font collection", [](Bytes& b) { std::memcpy(b.data(), "ttcf", 4); }},
};

class DamagedFont : public ::testing::TestWithParam<Damage> {};

// Either refused with a reason, or (for damage that leaves it readable) drawn without a fault.
TEST_P(DamagedFont, IsRefusedBeforeAnythingIsDrawnFromIt) {
    Bytes bytes = shippedFont();
    GetParam().apply(bytes);
    test::TempDir dir;
    const auto file = dir.path() / "damaged.ttf";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before it is loaded.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string error;
    std::unique_ptr<Font> font = Font::load(file, error);
    if (font) {
        // A loaded font must give a plausible A at each size: at 48, wider than 16 pixels and
        // narrower than 48.
        for (const int size : {12, 48, 160}) {
            const GlyphBox& a = font->atlas(size).glyph(U'A');
            EXPECT_GT(a.x1 - a.x0, size / 3) << size;
            EXPECT_LT(a.x1 - a.x0, size) << size;
        }
    }
    EXPECT_EQ(font == nullptr, GetParam().refused) << GetParam().what << ": " << error;
    if (GetParam().refused) {
        EXPECT_NE(error.find("damaged.ttf"), std::string::npos) << error;
    }
}

// Test names may hold only letters, digits and underscores, so "no advances" becomes no_advances.
// Descriptions must still differ after this change, as names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Font, DamagedFont, ::testing::ValuesIn(kDamage), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

// The checked reader draws the shipped face as the library's own baker does.
TEST(Font, TheShippedFaceBakesAsTheLibraryWould) {
    Bytes bytes = shippedFont();
    std::string error;
    std::unique_ptr<Font> font = Font::fromBytes(bytes, error);
    ASSERT_TRUE(font) << error;
    for (const int size : {12, 33, 96}) {
        const GlyphAtlas& atlas = font->atlas(size);
        std::vector<unsigned char> pixels(1024 * 1024);
        stbtt_bakedchar baked[224];
        // A positive result means that all 224 characters, 32 to 255, fitted in the bitmap;
        // otherwise some entries would not be usable for comparison.
        ASSERT_GT(stbtt_BakeFontBitmap(bytes.data(), 0, static_cast<float>(size), pixels.data(), 1024, 1024,
                                       32, 224, baked),
                  0);
        for (char32_t c = 32; c <= 255; ++c) {
            const GlyphBox& ours = atlas.glyph(c);
            const stbtt_bakedchar& theirs = baked[c - 32];
            EXPECT_FLOAT_EQ(ours.xadvance, theirs.xadvance) << static_cast<int>(c);
            // Advances must agree, but offsets may differ by a pixel and box sizes by two. Places
            // within the atlas are not compared.
            EXPECT_NEAR(ours.xoff, theirs.xoff, 1.0f) << static_cast<int>(c);
            EXPECT_NEAR(ours.yoff, theirs.yoff, 1.0f) << static_cast<int>(c);
            EXPECT_NEAR(ours.x1 - ours.x0, theirs.x1 - theirs.x0, 2) << static_cast<int>(c);
            EXPECT_NEAR(ours.y1 - ours.y0, theirs.y1 - theirs.y0, 2) << static_cast<int>(c);
        }
    }
}

TEST(Font, AFifoOrAFolderInPlaceOfTheFontIsRefusedAtOnce) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.ttf");
    const test::Fifo fifo(dir.path() / "fifo.ttf");
    for (const char* name : {"fifo.ttf", "folder.ttf"}) {
        std::string error;
        EXPECT_EQ(Font::load(dir.path() / name, error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    // Opening a FIFO for reading normally waits for a writer, so a loader that simply opened the
    // path could hang here.
    EXPECT_FALSE(fifo.readerWasBlocked());
}

TEST(TextDrawer, ADamagedFontFileGivesWayToTheBuiltInFaceWithALogLineNamingIt) {
    test::TempDir dir;
    Bytes damaged = shippedFont();
    putBig(damaged, locationSlot(damaged, glyphOf(damaged, U'A') + 1), 4, 0x7FFFFF00);
    std::ofstream(dir.path() / "DejaVuSans.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    Log log;
    // The log is checked straight after this line, so the constructor itself must try the file and
    // report the failure.
    const TextDrawer drawer(dir.path(), log);
    EXPECT_TRUE(log.contains("DejaVuSans.ttf")) << "the file is named";
    EXPECT_TRUE(log.contains("the built-in font is used instead"));
    const std::unique_ptr<Font> builtIn = Font::builtIn();
    ASSERT_TRUE(builtIn);
    EXPECT_GT(builtIn->atlas(24).glyph(U'W').x1 - builtIn->atlas(24).glyph(U'W').x0, 8);
}

}  // namespace
}  // namespace fl
