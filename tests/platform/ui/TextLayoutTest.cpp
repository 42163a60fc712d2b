/*
 * Checks the text code with real glyphs: each ShippedFont test loads a TrueType font, takes a
 * GlyphAtlas of one pixel size from it, and lets TextLayout place a string's glyphs in a box using
 * that atlas. The placed glyphs are then compared with positions worked out from the box. The
 * remaining tests use no shipped font: one gives Font::load unusable files, the other checks UTF-8
 * decoding by itself.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TestEngine.h"

namespace fl {
namespace {

const std::filesystem::path kFonts = std::filesystem::path(FIRELINE_ASSETS_DIR) / "fonts";

class ShippedFont : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        font_ = Font::load(kFonts / "DejaVuSans.ttf", error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
        // dereference an empty font_.
        ASSERT_TRUE(font_) << error;
    }
    std::unique_ptr<Font> font_;
};

TEST_F(ShippedFont, AtlasesHoldEveryCharacterAtTheSizeAskedFor) {
    for (const int size : {12, 24, 48, 96}) {
        const GlyphAtlas& a = font_->atlas(size);
        EXPECT_EQ(a.pixelSize, size);
        EXPECT_NEAR(a.lineHeight, static_cast<float>(size), size * 0.2f);
        const GlyphBox& w = a.glyph(U'W');
        EXPECT_GT(w.x1 - w.x0, size / 3) << size;
        EXPECT_GT(w.xadvance, 0.0f);
        const GlyphBox& e = a.glyph(U'é');
        EXPECT_GT(e.y1 - e.y0, 0) << "Latin-1 letters are in the atlas";
    }
    // Sizes out of range are clamped, not refused: 0 gives the smallest atlas and 100000 the
    // largest.
    EXPECT_EQ(font_->atlas(0).pixelSize, Font::kMinPixelSize);
    EXPECT_EQ(font_->atlas(100000).pixelSize, Font::kMaxPixelSize);
}

TEST_F(ShippedFont, LinesAreAlignedAcrossAndCentredDown) {
    const GlyphAtlas& a = font_->atlas(24);
    const Rect box{100, 100, 400, 60};
    const float width = TextLayout::width(a, U"PLAY");
    struct Case {
        TextAlign align;
        float left;
    };
    for (const Case c : {Case{TextAlign::Left, 100}, Case{TextAlign::Center, 100 + (400 - width) / 2},
                         Case{TextAlign::Right, 500 - width}}) {
        const TextLayout layout(a, "PLAY", box, c.align);
        ASSERT_EQ(layout.glyphs().size(), 4u);
        EXPECT_NEAR(layout.glyphs().front().screen.x, c.left, 3.0f) << static_cast<int>(c.align);
        // Start values beyond any screen position, so the first glyph replaces both. The box spans
        // y 100 to 160, which puts its middle at 130.
        float top = 1e9f;
        float bottom = -1e9f;
        for (const PlacedGlyph& g : layout.glyphs()) {
            top = std::min(top, g.screen.y);
            bottom = std::max(bottom, g.screen.y + g.screen.height);
        }
        EXPECT_NEAR((top + bottom) / 2, 130.0f, 4.0f) << "capitals sit about the middle of the box";
    }
}

TEST_F(ShippedFont, LongTextWrapsAtSpacesWithinTheBox) {
    const GlyphAtlas& a = font_->atlas(20);
    const std::string message = "We care about your privacy. Please read our privacy policy before you play.";
    const Rect box{0, 0, 300, 200};
    const TextLayout layout(a, message, box, TextAlign::Left);
    EXPECT_GE(layout.lineCount(), 3);
    for (const PlacedGlyph& g : layout.glyphs()) {
        EXPECT_LE(g.screen.x + g.screen.width, 300.0f + 2.0f);
    }
    EXPECT_EQ(TextLayout(a, "one\ntwo", box, TextAlign::Left).lineCount(), 2);
    // A single word wider than the box stays whole on its line.
    EXPECT_EQ(TextLayout(a, "Supercalifragilistic", {0, 0, 20, 50}, TextAlign::Left).lineCount(), 1);
}

TEST(Font, BrokenFontFilesAreRefusedWithAReason) {
    test::TempDir dir;
    const auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed on.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
        return dir.path() / name;
    };
    struct Case {
        const char* what;
        std::filesystem::path file;
    };
    const Case cases[] = {
        {"missing", dir.path() / "none.ttf"},
        {"empty", write("empty.ttf", "")},
        {"not a font", write("text.ttf", std::string(4096, 'x'))},
        {"a truncated font header",
         write("cut.ttf", std::string("\0\1\0\0\0\x10\0\0", 8) + std::string(40, '\0'))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Font::load(c.file, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    EXPECT_EQ(decodeUtf8("Aé€"), U"Aé€");
    EXPECT_EQ(decodeUtf8("a\xC3"), U"a\uFFFD") << "cut short";
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              U"\uFFFDb");
    // E2 announces two continuation bytes, but 28 is a plain "(". The lead byte is replaced, the
    // bracket is kept, and the stray A1 gets a replacement of its own.
    EXPECT_EQ(decodeUtf8("\xE2\x28\xA1"), U"\uFFFD(\uFFFD") << "a bad continuation byte";
}

}  // namespace
}  // namespace fl
