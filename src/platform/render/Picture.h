#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fl {

// RGBA pixels, 8 bits a channel, rows from the top.
struct Picture {
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 2048LL;  // 32 MB of pixels
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // Reads a PNG, JPEG or other picture stb_image knows. Gives an error text naming the file and leaves
    // `out` empty on a missing or broken file, one that is not a regular file (a FIFO would block), one of
    // more than kMaxFileBytes, or one whose header claims more than kMaxSide on a side or kMaxPixels.
    static std::string load(const std::filesystem::path& file, Picture& out);
    // The same for a picture's bytes; `name` names it in the error text.
    static std::string decode(const std::vector<unsigned char>& bytes, const std::string& name, Picture& out);
    // What a picture from outside may be: at most `maxBytes` long and `maxSide` pixels on a side.
    struct Limits {
        std::size_t maxBytes = 1u << 20;
        int maxSide = 1024;
    };
    // Decodes a downloaded PNG or JPEG. Before a pixel is decoded the bytes are checked: their size, that
    // they are a whole PNG (signature to closing chunk) or JPEG (start to end marker), and the width and
    // height its header gives. Gives an error text and leaves `out` empty for anything refused.
    static std::string decodeDownloaded(std::span<const std::byte> bytes, const Limits& limits, Picture& out);
    // Writes a PNG; an error text on failure.
    std::string savePng(const std::filesystem::path& file) const;
    // Turns the rows upside down: OpenGL reads the bottom row first.
    void flipRows();
};

}  // namespace fl
