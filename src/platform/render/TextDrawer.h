#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // Lets go of the atlas textures given up during the frame, once its quads are drawn or dropped.
    void frameDone() { retired_.clear(); }

  private:
    using Atlases = std::map<std::pair<const Font*, std::uint64_t>, std::unique_ptr<GlTexture>>;
    const GlTexture& atlasTexture(const Font& font, const GlyphAtlas& atlas);

    std::unique_ptr<Font> regular_;
    std::unique_ptr<Font> bold_;
    Atlases atlases_;
    std::vector<std::unique_ptr<GlTexture>> retired_;  // still named by quads of this frame
};

}  // namespace fl
