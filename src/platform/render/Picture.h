#pragma once

#include <cstdint>
#include <filesystem>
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
    // Writes a PNG; an error text on failure.
    std::string savePng(const std::filesystem::path& file) const;
    // Turns the rows upside down: OpenGL reads the bottom row first.
    void flipRows();
};

}  // namespace fl
