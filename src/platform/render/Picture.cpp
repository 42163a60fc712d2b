/*
 * Turns PNG and JPEG bytes into RGBA pixels and writes pixels out as PNG, checking size and
 * structure before the full decode. load() reads a file and decodeDownloaded() applies the
 * caller's limits to bytes in memory; both end in decode(), which reads the header, applies the
 * size limits, test-inflates a PNG's data and only then asks stb_image for pixels. Errors travel
 * as text, and an empty string means success. The output picture is emptied on entry and filled
 * only after the checks have passed.
 */
#include "platform/render/Picture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/services/RegularFile.h"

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
    // The closing bytes must be the last of the input, so a whole PNG followed by one stray byte
    // gets the same message as a truncated one.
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
    // The signature takes 8 bytes and the chunk length 4, so the chunk type stands at 12, the
    // width at 16 and the height at 20; 24 bytes hold them all.
    if (bytes.size() < 24 || !startsWith(bytes.subspan(12), {'I', 'H', 'D', 'R'})) {
        return false;
    }
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // PNG numbers are big-endian: the bytes 00 00 04 00 give 1024.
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

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The caller must know that four bytes exist at `at`. Each byte is widened before its shift, since
// 0x80 or more shifted by 24 as an int would reach the sign bit.
std::uint32_t big32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The decoder trusts a PNG's chunk lengths and grows its buffers to what the compressed pixels inflate to,
// before it compares them with the picture's size. So the chunks must lie inside the file, and the pixel
// data must inflate to no more than a picture of that size can hold (16-bit RGBA rows, each with its
// filter byte, interlaced or not); it is inflated once into a buffer of that size to know.
std::string checkPngData(const std::vector<unsigned char>& bytes, int width, int height) {
    // A PNG may split one zlib stream over several IDAT chunks, so their contents are joined
    // before inflating.
    std::vector<unsigned char> compressed;
    std::size_t at = 8;
    // Twelve bytes are a chunk's length, type and checksum, the least that a chunk with no data
    // takes.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = big32(bytes, at);
        // Subtracting on the right avoids a sum that a huge length could wrap where std::size_t
        // has 32 bits; the loop condition keeps the difference from going below zero.
        if (length > bytes.size() - at - 12) {
            return "a chunk runs past the end of the file";
        }
        const bool data = std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0;
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        if (data) {
            compressed.insert(compressed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8),
                              bytes.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
        if (end) {
            break;
        }
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // A picture of 100 by 50 gives 50 * 801 + 400 + 64 = 40514 bytes. The extra 8 * h + 64 covers
    // the additional filter bytes of interlaced passes. The pixel limit checked in decode() keeps
    // the result near 67 million at most, within the int casts below.
    const std::size_t bound = h * (1 + 8 * w) + 8 * h + 64;
    // The margin allows for data that does not compress, which deflate stores with a little
    // overhead.
    if (compressed.size() > bound + bound / 64 + 1024) {
        return "its pixel data is larger than a picture of its size holds";
    }
    std::vector<char> inflated(bound);
    // This call writes into a fixed buffer and fails when the output would not fit, so memory use
    // stays bounded. The result is thrown away; stb_image inflates the data again for the real
    // decode.
    if (stbi_zlib_decode_buffer(inflated.data(), static_cast<int>(bound),
                                reinterpret_cast<const char*>(compressed.data()),
                                static_cast<int>(compressed.size())) < 0) {
        return "its pixel data does not inflate to a picture of its size";
    }
    return {};
}

}  // namespace

std::string Picture::decodeDownloaded(std::span<const std::byte> bytes, const Limits& limits, Picture& out) {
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
    // A JPEG fails pngSize() and is measured by stb_image instead.
    if (!pngSize(bytes, w, h) && stbi_info_from_memory(data, length, &w, &h, &channels) == 0) {
        return "an unreadable header";
    }
    // The stricter limit wins: a maxSide of 1024 stays, one of 10000 becomes 4096.
    const int side = std::min(limits.maxSide, kMaxSide);
    if (w <= 0 || h <= 0 || w > side || h > side) {
        return std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " + std::to_string(side) +
               " on a side";
    }
    // The decoder's own checks follow: chunk lengths and the pixel data's inflated size.
    const std::vector<unsigned char> copy(data, data + length);
    // decode() reads the header again and adds the kMaxPixels limit, which the side check above
    // does not cover. Its detailed text is replaced by a general one.
    if (const std::string error = decode(copy, "", out); !error.empty()) {
        return "image decode failed";
    }
    return {};
}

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
    // stb_image may be built with more formats than these two, so the signature decides what
    // reaches it.
    const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if (!png && !jpeg) {
        return "cannot read the picture " + name + ": it is neither a PNG nor a JPEG picture";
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
    // Both limits matter: 4096×2048 just fits, while 4096×4096 passes the side check with twice
    // the pixels allowed.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        static_cast<long long>(w) * static_cast<long long>(h) > kMaxPixels) {
        return "the picture " + name + " claims " + std::to_string(w) + "×" + std::to_string(h) +
               " pixels, more than " + std::to_string(kMaxSide) + " on a side or " +
               std::to_string(kMaxPixels) + " in all";
    }
    if (png) {
        // Has to follow the size limits, because they bound the buffer that checkPngData()
        // allocates.
        if (const std::string why = checkPngData(bytes, w, h); !why.empty()) {
            return "the picture " + name + " is damaged: " + why;
        }
    }
    const int claimedWidth = w;
    const int claimedHeight = h;
    // The final 4 asks for RGBA whatever channels the file has, which the copy below relies on.
    // The unique_ptr returns stb_image's memory on each way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4), stbi_image_free);
    // The limits were checked against the header's size, so a decode that reports another size is
    // refused.
    if (!data || w != claimedWidth || h != claimedHeight) {
        return "cannot decode the picture " + name;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    return {};
}

std::string Picture::savePng(const std::filesystem::path& file) const {
    // The writer reads width * height * 4 bytes, so the vector must hold exactly that many.
    // empty() comes first to keep negative sides out of the casts.
    if (empty() || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return "no pixels to write";
    }
    if (stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        return "cannot write " + file.string();
    }
    return {};
}

// Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3, while
// row 2 stays. The pixels must fill width * height * 4 bytes; a height of zero does nothing.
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
