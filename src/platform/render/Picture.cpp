#include "platform/render/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/services/RegularFile.h"

namespace fl {

std::string Picture::load(const std::filesystem::path& file, Picture& out) {
    out = {};
    std::vector<unsigned char> bytes;
    if (const auto error = readRegularFile(file, kMaxFileBytes, bytes)) {
        return "cannot read the picture " + *error;
    }
    return decode(bytes, file.string(), out);
}

std::string Picture::decode(const std::vector<unsigned char>& bytes, const std::string& name, Picture& out) {
    out = {};
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return "cannot read the picture " + name + ": it is empty";
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    // The header is read first so an outsized picture is refused before its pixels are decoded.
    if (stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) == 0) {
        const char* reason = stbi_failure_reason();
        return "cannot read the picture " + name + (reason != nullptr ? std::string(": ") + reason : "");
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<long long>(w) * static_cast<long long>(h) > kMaxPixels) {
        return "the picture " + name + " claims " + std::to_string(w) + "×" + std::to_string(h) +
               " pixels, more than " + std::to_string(kMaxSide) + " on a side or " +
               std::to_string(kMaxPixels) + " in all";
    }
    const int claimedWidth = w;
    const int claimedHeight = h;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4), stbi_image_free);
    if (!data || w != claimedWidth || h != claimedHeight) {
        return "cannot decode the picture " + name;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return {};
}

std::string Picture::savePng(const std::filesystem::path& file) const {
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
    for (int y = 0; y < height / 2; ++y) {
        auto top = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row);
        auto bottom =
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

}  // namespace fl
