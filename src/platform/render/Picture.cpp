/*
 * Moves pictures between files and a plain RGBA buffer through stb_image, and can reverse the
 * order of the rows in place. Loading checks the size, decodes, then copies the pixels into the
 * vector. Errors come back as text, and an empty string means success.
 */
#include "platform/render/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>

namespace fl {

std::string Picture::load(const std::filesystem::path& file, Picture& out) {
    out = {};
    int w = 0;
    int h = 0;
    int channels = 0;
    // The header is read first so an outsized picture is refused before its pixels are decoded.
    if (stbi_info(file.c_str(), &w, &h, &channels) == 0) {
        const char* reason = stbi_failure_reason();
        return "cannot read the picture " + file.string() +
               (reason != nullptr ? std::string(": ") + reason : "");
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        return "the picture " + file.string() + " is " + std::to_string(w) + "×" + std::to_string(h) +
               ", larger than " + std::to_string(kMaxSide) + " on a side";
    }
    // The 4 asks stb for RGBA whatever the file holds; `channels` still receives the file's own
    // count. The deleter frees the decoded block on each way out, including when the copy below
    // throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &channels, 4),
                                                   stbi_image_free);
    if (!data) {
        return "cannot decode the picture " + file.string();
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return {};
}

std::string Picture::savePng(const std::filesystem::path& file) const {
    // The writer reads height rows of width * 4 bytes without knowing the buffer's length, so a
    // mismatch must stop here.
    if (empty() || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "no pixels to write";
    }
    if (stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        return "cannot write " + file.string();
    }
    return {};
}

void Picture::flipRows() {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Half the rows are enough: with height 5, rows 0 and 4 and rows 1 and 3 swap, and row 2
    // stays.
    for (int y = 0; y < height / 2; ++y) {
        auto top = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto bottom =
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

}  // namespace fl
