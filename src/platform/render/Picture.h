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

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    // Reads a PNG, JPEG or other picture stb_image knows. Gives an error text and leaves `out` empty on a
    // missing or broken file or one larger than kMaxSide on a side.
    static std::string load(const std::filesystem::path& file, Picture& out);
    // What a picture from outside may be: at most `maxBytes` long and `maxSide` pixels on a side.
    struct Limits {
        std::size_t maxBytes = 1u << 20;
        int maxSide = 1024;
    };
    // Decodes a PNG or JPEG held in memory. Before a pixel is decoded the bytes are checked: their size, that
    // they are a whole PNG (signature to closing chunk) or JPEG (start to end marker), and the width and
    // height its header gives. Gives an error text and leaves `out` empty for anything refused.
    static std::string decode(std::span<const std::byte> bytes, const Limits& limits, Picture& out);
    // Writes a PNG; an error text on failure.
    std::string savePng(const std::filesystem::path& file) const;
    // Turns the rows upside down: OpenGL reads the bottom row first.
    void flipRows();
};

}  // namespace fl
