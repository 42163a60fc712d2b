#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/GlTexture.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

namespace fl {

class Log;
class QuadBatch;

// Turns texts into glyph quads in a batch, in the shipped regular and bold fonts, with a soft shadow so
// light text stays readable on light pictures. Keeps the glyph atlases' textures of recent sizes.
class TextDrawer {
  public:
    TextDrawer(const std::filesystem::path& fontsDir, Log& log);
    ~TextDrawer();
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // A font file that cannot be used is replaced by the built-in face (said once in the log when loading).
    void add(QuadBatch& quads, const std::string& text, int pixelSize, const Rect& box, TextAlign align,
             const Color& color, bool bold = false);
    // Draw calls made early to let go of old atlas textures, since last asked.
    int takeEarlyFlushes() { return std::exchange(earlyFlushes_, 0); }

  private:
    const GlTexture& atlasTexture(QuadBatch& quads, const Font& font, const GlyphAtlas& atlas);

    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
    std::map<std::pair<const Font*, std::uint64_t>, std::unique_ptr<GlTexture>> atlases_;
    int earlyFlushes_ = 0;
};

}  // namespace fl
