/*
 * Reads RIFF/WAVE data from a seekable stream and reports its format, its length and, on request,
 * its samples as 16-bit integers. After the signature check, scanChunks walks the chunks and
 * records the format and where the data lies; validate then accepts or refuses the format, and
 * only after that is it used to divide or to decode. Helpers return an error text that is empty on
 * success, and read turns the first one that is not into a failed result.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/services/RegularFile.h"

namespace fl {

namespace {

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;
constexpr std::uint32_t kShortFormatSize = 16;
constexpr std::uint32_t kExtensibleFormatSize = 40;
constexpr int kMaxChannels = 32;
constexpr int kMaxSampleRate = 1'000'000;

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; a top byte of 128 or more shifted by 24 as an int would
// reach the sign bit.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Clears the state first, since an earlier read may have left the stream failed or at its end. The
// offset is absolute, so calls do not depend on where the last one stopped. A short read counts as
// failure.
bool readAt(std::istream& in, std::uint64_t offset, unsigned char* out, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return in && static_cast<std::size_t>(in.gcount()) == count;
}

std::optional<std::uint64_t> streamSize(std::istream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (!in || end < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(end);
}

struct Format {
    int encoding = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Where the chunks of a file are, as far as the walk over them found.
struct Layout {
    std::optional<Format> format;
    std::uint64_t dataOffset = 0;
    // Stays empty until a data chunk is seen, which keeps a missing chunk apart from one of zero
    // bytes. The latter is accepted and gives zero frames.
    std::optional<std::uint64_t> dataBytes;
    std::string error;
};

// `body` holds min(size, 40) bytes of a "fmt " chunk of `size` bytes.
std::string parseFormat(const unsigned char* body, std::uint32_t size, Format& f) {
    f.encoding = le16(body);
    f.channels = le16(body + 2);
    const std::uint32_t rate = le32(body + 4);
    // A rate above the limit becomes -1, which validate refuses along with 0, so the cast to int
    // stays in range.
    f.sampleRate = rate > static_cast<std::uint32_t>(kMaxSampleRate) ? -1 : static_cast<int>(rate);
    f.blockAlign = le16(body + 12);
    f.bits = le16(body + 14);
    if (f.encoding == kExtensible) {
        if (size < kExtensibleFormatSize) {
            return "extensible format chunk too short";
        }
        f.encoding = le16(body + 24);  // the first two bytes of the sub-format identifier
    }
    return {};
}

// Reads at most 40 bytes: a chunk of 18 bytes is read whole, one of 60 only in part. The format is
// stored even when parsing fails, so the caller must look at the error first.
std::string readFormatChunk(std::istream& in, std::uint64_t body, std::uint32_t size, std::uint64_t available,
                            Layout& layout) {
    if (size < kShortFormatSize || size > available) {
        return "format chunk too short";
    }
    std::array<unsigned char, kExtensibleFormatSize> bytes{};
    const std::size_t wanted = std::min<std::size_t>(size, bytes.size());
    if (!readAt(in, body, bytes.data(), wanted)) {
        return "cannot read the format chunk";
    }
    Format f;
    std::string error = parseFormat(bytes.data(), size, f);
    layout.format = f;
    return error;
}

// Chunks may come in either order; the walk stops once both are known, at the end of the file or
// after kMaxChunks. From position 12, a 16-byte format chunk leads to 12 + 8 + 16 = 36. A chunk of
// 5 bytes there has its body at 44 and is followed by position 50.
Layout scanChunks(std::istream& in, std::uint64_t size) {
    Layout layout;
    std::uint64_t pos = 12;  // after "RIFF", the size and "WAVE"
    for (int i = 0; i < WavReader::kMaxChunks && pos + 8 <= size && !(layout.format && layout.dataBytes);
         ++i) {
        std::array<unsigned char, 8> header{};
        if (!readAt(in, pos, header.data(), header.size())) {
            layout.error = "cannot read a chunk header";
            return layout;
        }
        const std::uint32_t chunkSize = le32(header.data() + 4);
        const std::uint64_t body = pos + header.size();
        // The loop condition guarantees that the whole header fits in the file, so this
        // subtraction cannot wrap below zero.
        const std::uint64_t available = size - body;
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            layout.error = readFormatChunk(in, body, chunkSize, available, layout);
            if (!layout.error.empty()) {
                return layout;
            }
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            layout.dataOffset = body;
            // A claim of 4294967295 bytes with 1000 left counts as 1000, so decoding never asks
            // for bytes past the end.
            layout.dataBytes = std::min<std::uint64_t>(chunkSize, available);
        }
        // Chunks are padded to an even size.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    if (!layout.format) {
        layout.error = "no format chunk";
    } else if (!layout.dataBytes) {
        layout.error = "no data chunk";
    }
    return layout;
}

// Anything but PCM is taken as float here, so the encoding must have been checked before. Every
// size allowed is a whole number of bytes, which decodeData relies on for its sample width.
bool sampleSizeAllowed(const Format& f) {
    if (f.encoding == kPcm) {
        return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    }
    return f.bits == 32 || f.bits == 64;
}

std::string validate(const Format& f) {
    if (f.encoding != kPcm && f.encoding != kFloat) {
        return "unsupported encoding " + std::to_string(f.encoding) + " (only PCM and float)";
    }
    if (f.channels < 1 || f.channels > kMaxChannels) {
        return "bad channel count " + std::to_string(f.channels);
    }
    if (f.sampleRate < 1) {
        return "bad sample rate";
    }
    if (!sampleSizeAllowed(f)) {
        return "unsupported sample size of " + std::to_string(f.bits) + " bits";
    }
    // Stereo at 16 bits needs 2 * 16 / 8 = 4. With at least one channel and 8 bits, a block that
    // passes is never zero, so read can divide by it.
    if (f.blockAlign != f.channels * f.bits / 8) {
        return "block size " + std::to_string(f.blockAlign) + " does not match " +
               std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
    }
    return {};
}

std::int16_t fromFloat(double x) {
    if (!(x == x)) {
        return 0;  // not a number
    }
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767 and 0.5 rounds
    // to 16384. Louder input is clipped instead of wrapping round.
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
}

// One sample of `bits` in `encoding` at `p`, kept to its top 16 bits.
std::int16_t decodeSample(const unsigned char* p, int encoding, int bits) {
    if (encoding == kFloat) {
        if (bits == 32) {
            float f;
            // Copied because a sample's address in the byte buffer need not be aligned for a
            // float.
            std::memcpy(&f, p, sizeof f);
            return fromFloat(f);
        }
        double d;
        std::memcpy(&d, p, sizeof d);
        return fromFloat(d);
    }
    switch (bits) {
        case 8:
            // The midpoint 128 becomes 0, while 0 becomes -32768 and 255 becomes 32512.
            return static_cast<std::int16_t>((p[0] - 128) * 256);  // 8-bit data is unsigned
        case 16:
            return static_cast<std::int16_t>(le16(p));
        default:
            // For 24 and 32 bits the top two bytes are the last ones, at offsets 1 and 2. The
            // 24-bit value 0x123456 is stored as 56 34 12 and gives 0x1234; the rest is dropped
            // without rounding.
            return static_cast<std::int16_t>(le16(p + bits / 8 - 2));
    }
}

// Expects a validated format and a frame count derived from the data size. The raw bytes and the
// converted samples are both in memory until it returns.
std::string decodeData(std::istream& in, const Layout& layout, std::uint64_t frames,
                       std::vector<std::int16_t>& out) {
    const Format& f = *layout.format;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(frames) *
                                     static_cast<std::size_t>(f.blockAlign));
    if (!readAt(in, layout.dataOffset, bytes.data(), bytes.size())) {
        return "cannot read the samples";
    }
    const std::size_t width = static_cast<std::size_t>(f.bits / 8);
    out.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(f.channels));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = decodeSample(bytes.data() + i * width, f.encoding, f.bits);
    }
    return {};
}

WavReadResult failure(std::string error) {
    return {std::nullopt, {}, std::move(error)};
}

}  // namespace

WavReadResult WavReader::read(std::istream& in, bool withSamples) {
    const std::optional<std::uint64_t> size = streamSize(in);
    std::array<unsigned char, 12> riff{};
    if (!size || !readAt(in, 0, riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return failure("not a RIFF/WAVE file");
    }
    const Layout layout = scanChunks(in, *size);
    if (!layout.error.empty()) {
        return failure(layout.error);
    }
    const Format& f = *layout.format;
    if (std::string error = validate(f); !error.empty()) {
        return failure(std::move(error));
    }
    // Rounds down, so a partial last frame is ignored: 1003 bytes in blocks of 4 make 250 frames.
    const std::uint64_t frames = *layout.dataBytes / static_cast<std::uint64_t>(f.blockAlign);
    // Refused in every mode, so a headless run hears what a windowed one would.
    if (frames * static_cast<std::uint64_t>(f.channels) > kMaxSamples) {
        return failure("too long to play (" + std::to_string(frames) + " frames)");
    }
    WavReadResult result;
    result.info = WavInfo{f.encoding, f.channels, f.sampleRate, f.bits, frames};
    if (withSamples) {
        if (std::string error = decodeData(in, layout, result.info->frames, result.samples); !error.empty()) {
            return failure(std::move(error));
        }
    }
    return result;
}

WavReadResult WavReader::readFile(const std::filesystem::path& file, bool withSamples) {
    // Opening a FIFO would wait for a writer; the file is read in place, so only its kind is checked first.
    if (const auto kind = notARegularFile(file)) {
        return failure("it is " + *kind + ", not a file that can be read");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return failure("cannot open the file");
    }
    return read(in, withSamples);
}

}  // namespace fl
