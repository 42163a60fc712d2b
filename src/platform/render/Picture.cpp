#include "platform/render/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>

namespace fl {

namespace {

bool startsWith(std::span<const std::byte> bytes, std::initializer_list<unsigned> prefix) {
    if (bytes.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](unsigned want, std::byte have) { return std::to_integer<unsigned>(have) == want; });
}

bool endsWith(std::span<const std::byte> bytes, std::initializer_list<unsigned> suffix) {
    return bytes.size() >= suffix.size() && startsWith(bytes.last(suffix.size()), suffix);
}

// Only the two formats pictures come in, each whole: a picture cut short is refused rather than decoded
// with its missing part made up.
const char* formatProblem(std::span<const std::byte> bytes) {
    if (startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        return endsWith(bytes, {'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}) ? nullptr : "a PNG cut short";
    }
    if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        return endsWith(bytes, {0xFF, 0xD9}) ? nullptr : "a JPEG cut short";
    }
    return "neither a PNG nor a JPEG";
}

// A PNG's size straight from its header chunk: the decoder's own reading refuses a large one without
// saying how large.
bool pngSize(std::span<const std::byte> bytes, int& width, int& height) {
    if (bytes.size() < 24 || !startsWith(bytes.subspan(12), {'I', 'H', 'D', 'R'})) {
        return false;
    }
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + i]);
        }
        return value;
    };
    const std::uint32_t w = word(16);
    const std::uint32_t h = word(20);
    if (w > 0x7fffffffu || h > 0x7fffffffu) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::string Picture::decode(std::span<const std::byte> bytes, const Limits& limits, Picture& out) {
    out = {};
    if (bytes.empty()) {
        return "no bytes";
    }
    if (bytes.size() > limits.maxBytes) {
        return std::to_string(bytes.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
    }
    if (const char* problem = formatProblem(bytes)) {
        return problem;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!pngSize(bytes, w, h) && stbi_info_from_memory(data, length, &w, &h, &channels) == 0) {
        return "an unreadable header";
    }
    const int side = std::min(limits.maxSide, kMaxSide);
    if (w <= 0 || h <= 0 || w > side || h > side) {
        return std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(side) +
               " on a side";
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        return "image decode failed";
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(pixels.get(),
                      pixels.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return {};
}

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
